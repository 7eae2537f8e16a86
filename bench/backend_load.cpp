// Load on the backend: concurrent players log in, then each updates a user-data key and a
// statistic as fast as the server answers. Also times the top-20 leaderboard with 100,000
// ranked players. With --server-cpu the server runs pinned to that core and this program
// on the others; with --servers N and --storage postgres://... N backend processes share
// one PostgreSQL database (pinned to consecutive cores) and the players are spread over
// them. With --json the last line is one JSON object of the figures.
#include <sched.h>
#include <CLI/CLI.hpp>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "server/backend/BackendService.h"
#include "server/backend/PgConnection.h"
#include "server/backend/PostgresStorage.h"
#include "server/backend/Secrets.h"
#include "server/backend/SqliteStorage.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TestHttpClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// Takes the samples by value, so sorting leaves the caller's vector in its order. The rank is p *
// (n - 1) rounded to the nearest index: for 500 samples, p = 0.99 gives 494.01, plus 0.5 and
// truncated is index 494. No samples gives 0, so a figure of 0 can mean that no request succeeded.
double percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    auto index = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Pid 0 means the calling thread. Threads and processes it creates afterwards start with the same
// mask, so callers must pin before they spawn.
void pin(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// Ranked players written straight into the database before the servers open it.
// Seeding again (a database kept from an earlier run) leaves the players already there.
void seedPostgresLeaderboard(const std::string& url, int players) {
    // Nothing uses this object after its construction. It stands before the raw inserts for what
    // opening the storage does to the database.
    ludo::server::PostgresStorage migrated(url);
    ludo::server::PgConnection db(url);
    // The ids run from seed1 to seedN, and a row whose id exists is skipped, so a second run with
    // a larger count adds only the missing players.
    db.query(
        "INSERT INTO players(id, device_hash, display_name, created_at) "
        "SELECT 'seed' || i, md5('seed-' || i), 'Seed ' || i, 0 FROM generate_series(1, $1) i "
        "ON CONFLICT (id) DO NOTHING",
        {players});
    // The formula scatters the scores instead of inserting them in rank order: i = 126 gives
    // 997794, i = 127 wraps to 5710. Both moduli are prime, so scores do not repeat within the
    // first 1,000,003 players.
    db.query(
        "INSERT INTO statistics(player_id, name, value) SELECT 'seed' || i, 'Gem', "
        "(i * 7919) % 1000003 FROM generate_series(1, $1) i ON CONFLICT DO NOTHING",
        {players});
}

// The path comes from BackendService::databasePath on the same folder later handed to the server
// process, so both sides must keep using that function and that folder.
void seedLeaderboard(const std::string& dataDir, int players) {
    ludo::server::SqliteStorage storage(ludo::server::BackendService::databasePath(dataDir));
    // One transaction around the whole loop avoids a commit for each of the 100,000 players.
    storage.database().transaction([&] {
        for (int i = 0; i < players; ++i) {
            auto login =
                storage.login(ludo::server::sha256Hex("seed-" + std::to_string(i)), true, 0);
            storage.setDisplayName(login->playerId, "Seed " + std::to_string(i));
            // Same scores as the PostgreSQL seeding, but i starts at 0 here. At the default count
            // the largest product is 99,999 * 7919 = 791,892,081, which fits an int.
            storage.setStatistics(login->playerId, {{"Gem", (i * 7919) % 1000003}}, 50);
        }
    });
}

// Results of one player thread. Only that thread writes them while the load runs, and main reads
// them after the join, so they need no lock.
struct PlayerLoad {
    std::vector<double> dataLatencies;
    std::vector<double> statLatencies;
    int failures = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int players = 64;
    double seconds = 5;
    int rankedPlayers = 100000;
    int leaderboardQueries = 500;
    int serverCpu = -1;
    int servers = 1;
    std::string storage;
    bool json = false;
    CLI::App app{"backend load benchmark"};
    app.add_option("--players", players, "concurrent players")->capture_default_str();
    app.add_option("--seconds", seconds, "length of the update load")->capture_default_str();
    app.add_option("--ranked", rankedPlayers, "players on the leaderboard")->capture_default_str();
    app.add_option("--queries", leaderboardQueries, "leaderboard queries timed")
        ->capture_default_str();
    app.add_option(
        "--server-cpu", serverCpu,
        "core the (first) server is pinned to, the next ones on the next cores (-1: none)");
    app.add_option("--servers", servers, "backend processes (more than one needs --storage)")
        ->capture_default_str()
        ->check(CLI::Range(1, 8));
    app.add_option("--storage", storage, "the servers' --storage (empty: SQLite)");
    int externalPort = 0;
    app.add_option("--port", externalPort,
                   "load a server already running on this port (no seeding, no spawn)");
    app.add_flag("--json", json, "print the figures as JSON on the last line");
    CLI11_PARSE(app, argc, argv);
    // Exit code 2 marks wrong arguments; 1 is kept for a run in which requests failed.
    if (servers > 1 && storage.empty()) {
        std::fprintf(stderr, "backend_load: several servers need a shared --storage\n");
        return 2;
    }

    // Declared before the server processes, so it is destroyed after them and they do not outlive
    // their data folder.
    ludo::testing::TempDir dir;
    if (externalPort) {
        // Nothing is seeded into a server that was already running, so the reported leaderboard
        // size counts only the players of this load.
        rankedPlayers = 0;
    } else {
        auto seedStart = Clock::now();
        if (storage.empty()) {
            seedLeaderboard(dir.path(), rankedPlayers);
        } else {
            seedPostgresLeaderboard(storage, rankedPlayers);
        }
        std::printf("seeded %d ranked players in %.0f ms\n", rankedPlayers,
                    millisecondsSince(seedStart));
    }

    // The child inherits the affinity it is started with.
    int cpus = static_cast<int>(std::thread::hardware_concurrency());
    std::vector<int> others;
    for (int cpu = 0; cpu < cpus; ++cpu) {
        // Leaves out the servers' cores: with --server-cpu 2, --servers 2 and eight cores, the
        // list is 0, 1, 4, 5, 6, 7.
        if (serverCpu < 0 || cpu < serverCpu || cpu >= serverCpu + servers) others.push_back(cpu);
    }
    std::vector<std::unique_ptr<ludo::testing::ServerProcess>> running;
    std::vector<std::uint16_t> ports;
    if (externalPort) ports.push_back(static_cast<std::uint16_t>(externalPort));
    for (int i = 0; i < servers && !externalPort; ++i) {
        // This program moves itself to the server's core just before starting it, and line by line
        // the next server gets the next core.
        if (serverCpu >= 0) pin({serverCpu + i});
        std::vector<std::string> args{"--backend-rate-limit", "1e9", "--backend-rate-burst", "1e9"};
        if (!storage.empty()) args.insert(args.end(), {"--storage", storage});
        running.push_back(std::make_unique<ludo::testing::ServerProcess>(args, dir.path()));
        ports.push_back(running.back()->backendPort());
    }
    // Moves this program off the servers' cores. It has to come before the player threads are
    // created, as they inherit the mask of this thread.
    if (serverCpu >= 0) pin(others);

    // Sized once before the threads start: each thread keeps a reference to its element, which
    // growing the vector would invalidate.
    std::vector<PlayerLoad> loads(static_cast<std::size_t>(players));
    // Start gate: each thread counts itself in ready after its login, main waits for all of them,
    // then opens go. Logins therefore stay out of the latencies and the elapsed time.
    std::atomic<int> ready = 0;
    std::atomic<bool> go = false, stop = false;
    std::vector<std::thread> threads;
    for (int p = 0; p < players; ++p) {
        threads.emplace_back([&, p] {
            PlayerLoad& load = loads[static_cast<std::size_t>(p)];
            // Players are dealt out in turn: with two servers, even numbers load the first and odd
            // numbers the second.
            ludo::testing::TestHttpClient http(ports[static_cast<std::size_t>(p) % ports.size()]);
            auto login = http.post("/v1/login", Json{{"titleId", "LUDO"},
                                                     {"deviceId", "load-" + std::to_string(p)},
                                                     {"createAccount", true}});
            // The login's status is not checked here; a login that gave no ticket shows only
            // through update answers other than 200.
            std::string ticket = login.json().value("sessionTicket", "");
            ++ready;
            while (!go) std::this_thread::yield();
            // stop is read once per pass, so a pass that has begun still sends both of its
            // requests. seq starts at 1 and grows by one with each pass.
            for (std::int64_t seq = 1; !stop; ++seq) {
                auto start = Clock::now();
                auto data = http.post("/v1/user-data/update",
                                      Json{{"entries",
                                            {{{"key", "KEY_GEM_USER"},
                                              {"value", std::to_string(seq * 10)},
                                              {"seq", seq}}}}},
                                      ticket);
                // Only answers with status 200 give a latency, so refused requests raise failures
                // without improving the percentiles or the throughput.
                if (data.status == 200) {
                    load.dataLatencies.push_back(millisecondsSince(start));
                } else {
                    ++load.failures;
                }
                start = Clock::now();
                // The modulo keeps the score below 1,000,000; pass 1,000,000 sends 0 and the count
                // starts over.
                auto stat = http.post(
                    "/v1/statistics/update",
                    Json{{"statistics", {{{"name", "Gem"}, {"value", seq % 1000000}}}}}, ticket);
                if (stat.status == 200) {
                    load.statLatencies.push_back(millisecondsSince(start));
                } else {
                    ++load.failures;
                }
            }
        });
    }
    while (ready < players) std::this_thread::yield();
    // Taken before the gate opens, so no update can start ahead of the clock.
    auto loadStart = Clock::now();
    go = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& thread : threads) thread.join();
    // Measured after the joins, so it includes the requests still running when stop was set. The
    // rates divide by this time, not by --seconds.
    double elapsed = millisecondsSince(loadStart) / 1000;

    std::vector<double> dataLatencies, statLatencies;
    int failures = 0;
    for (const auto& load : loads) {
        dataLatencies.insert(dataLatencies.end(), load.dataLatencies.begin(),
                             load.dataLatencies.end());
        statLatencies.insert(statLatencies.end(), load.statLatencies.begin(),
                             load.statLatencies.end());
        failures += load.failures;
    }

    // The leaderboard is timed after the load has ended, by one client, one query at a time,
    // against the first server only.
    ludo::testing::TestHttpClient http(ports.front());
    auto login = http.post(
        "/v1/login", Json{{"titleId", "LUDO"}, {"deviceId", "reader"}, {"createAccount", true}});
    std::string ticket = login.json().value("sessionTicket", "");
    std::vector<double> boardLatencies;
    std::size_t entries = 0;
    for (int i = 0; i < leaderboardQueries; ++i) {
        auto start = Clock::now();
        auto board =
            http.post("/v1/leaderboard/get",
                      Json{{"statistic", "Gem"}, {"startPosition", 0}, {"maxCount", 20}}, ticket);
        // Unlike the updates, a failed query keeps its latency here as well as counting as a
        // failure. The clock stops before the answer is parsed.
        boardLatencies.push_back(millisecondsSince(start));
        if (board.status != 200) ++failures;
        // Overwritten by each query, so the report shows the entry count of the last one.
        entries = board.json().value("entries", Json::array()).size();
    }
    // Only servers started here are stopped; with --port the list is empty.
    for (auto& server : running) server->stop(SIGTERM);

    // The load's players also set Gem, so they are added to the seeded ones: 100,000 + 64 by
    // default. leaderboard_top20_ms is the median.
    Json figures{
        {"players", players},
        {"seconds", elapsed},
        {"updates_per_second", static_cast<double>(dataLatencies.size()) / elapsed},
        {"update_p50_ms", percentile(dataLatencies, 0.50)},
        {"update_p99_ms", percentile(dataLatencies, 0.99)},
        {"statistic_updates_per_second", static_cast<double>(statLatencies.size()) / elapsed},
        {"statistic_update_p99_ms", percentile(statLatencies, 0.99)},
        {"requests_per_second",
         static_cast<double>(dataLatencies.size() + statLatencies.size()) / elapsed},
        {"leaderboard_players", rankedPlayers + players},
        {"leaderboard_entries", entries},
        {"leaderboard_top20_ms", percentile(boardLatencies, 0.50)},
        {"leaderboard_top20_p99_ms", percentile(boardLatencies, 0.99)},
        {"failures", failures},
        {"server_cpu", serverCpu},
        {"servers", servers},
        {"storage", storage.empty() ? "sqlite" : "postgres"},
        // The per-player rate limit is lifted for the load; it would refuse most of it.
        {"rate_limited", false},
    };
    std::printf("user-data updates: %.0f/s, p50 %.3f ms, p99 %.3f ms\n",
                figures["updates_per_second"].get<double>(), figures["update_p50_ms"].get<double>(),
                figures["update_p99_ms"].get<double>());
    std::printf("statistic updates: %.0f/s, p99 %.3f ms\n",
                figures["statistic_updates_per_second"].get<double>(),
                figures["statistic_update_p99_ms"].get<double>());
    std::printf("top-20 leaderboard of %d players: median %.3f ms, p99 %.3f ms\n",
                rankedPlayers + players, figures["leaderboard_top20_ms"].get<double>(),
                figures["leaderboard_top20_p99_ms"].get<double>());
    // Must stay the last output, since readers of --json take the last line.
    if (json) std::printf("%s\n", figures.dump().c_str());
    return failures == 0 ? 0 : 1;
}
