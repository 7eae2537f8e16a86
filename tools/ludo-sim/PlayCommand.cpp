// `ludo-sim play`: whole offline matches in the full engine, in virtual time, every seat
// played by the computer; one line per match, a summary, and the checks made on each match.
// A failed check exits 1; arguments out of range are refused with exit status 2.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/EnumNames.h"
#include "core/LDConfig.h"
#include "engine/Context.h"
#include "match/LDOfflineMatchRun.h"
#include "tools/ludo-sim/SimCommand.h"

namespace ludo::sim {

namespace {

using namespace TARN::LUDO;
using Json = nlohmann::ordered_json;

// Plays offline matches on one or more threads and sums up how they went. The subcommand's
// callback checks the arguments, playAll deals the matches out to jobs, and playShare plays each
// job's share in a game of its own. Results travel as JSON lines, one stream per job, so the
// threads share no output; after the join they are parsed and sorted into match order. report
// counts the checks and win rates, prints them as text or JSON, and gives the exit status.
struct PlayArgs {
    std::string rule = "INDIA";
    int seats = 4;
    int tokens = 4;
    int matches = 1;
    std::uint64_t seed = 1;
    int jobs = 1;
    bool json = false;
    bool verbose = false;
    double timeScale = 10;
};

// The keys written here are what playAll sorts by and report reads. Matches are numbered from 1 in
// the output, while index counts from 0.
Json toJson(int index, std::uint64_t seed, const LDOfflineMatchRun::Result& r) {
    Json seats = Json::array();
    for (const auto& s : r.seats)
        seats.push_back({{"colour", EnumName(s.colour)},
                         {"name", s.name},
                         {"style", s.style},
                         {"person", s.person},
                         {"rank", s.rank},
                         {"chips", s.chips},
                         {"won", s.won}});
    return {{"match", index + 1},    {"seed", seed},       {"ended", r.ended},
            {"turns", r.turns},      {"moves", r.moves},   {"gameSeconds", r.gameSeconds},
            {"stakes", r.stakes},    {"prizes", r.prizes}, {"seats", seats},
            {"failures", r.failures}};
}

// Plays the matches with index % jobs == job in a game of its own; each match is one JSON
// line.
void playShare(const PlayArgs& args, LDRuleEnum rule, int job, std::ostream& out) {
    // Declared before the run, so it is there when the run is built and is destroyed after it.
    eng::Context game;
    // Process id and job number together give every run a folder of its own, between threads as
    // well as between processes.
    LDOfflineMatchRun run(
        std::filesystem::temp_directory_path() /
        ("ludo-sim-play-" + std::to_string(::getpid()) + "-" + std::to_string(job)));
    const auto& counts = LDConfig::GAMEPLAY::KEY_COUNT_CHESS;
    // The engine takes the position in its table of token counts, not the count itself. A count
    // missing from the table would give the table's size, so the callback puts the count to
    // Refusal first.
    const int countIndex =
        static_cast<int>(std::find(counts.begin(), counts.end(), args.tokens) - counts.begin());
    // With 3 jobs and 8 matches, job 0 plays indexes 0, 3 and 6, job 1 plays 1, 4 and 7, and job 2
    // plays 2 and 5.
    for (int i = job; i < args.matches; i += args.jobs) {
        LDOfflineMatchRun::Options options;
        options.rule = rule;
        options.seats = args.seats;
        options.chessCountIndex = countIndex;
        // The seed follows the match, not the job, so a match has the same seed however many
        // threads share the work.
        options.seed = args.seed + static_cast<std::uint64_t>(i);
        options.timeScale = args.timeScale;
        if (args.verbose)
            options.verbose = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
        // dump without an indent keeps a result on one line, even if a text in it holds a line
        // break, because JSON escapes it. playAll relies on this when it splits the stream by
        // lines.
        out << toJson(i, options.seed, run.Play(options)).dump() << "\n";
        out.flush();
    }
}

std::vector<Json> playAll(const PlayArgs& args, LDRuleEnum rule) {
    // Every job is a thread with a game of its own (the first one is this thread).
    std::vector<std::stringstream> lines(static_cast<std::size_t>(args.jobs));
    // A job that fails leaves its matches out, which the summary reports as failed.
    const auto play = [&](int job) {
        // An exception that leaves a thread's function ends the whole program, so it is caught
        // here. Matches the job had finished stay in its stream: if job 1 of 2 stops at index 3 of
        // 6 matches, index 1 is kept, 3 and 5 are missing.
        try {
            playShare(args, rule, job, lines[static_cast<std::size_t>(job)]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ludo-sim play: job %d stopped: %s\n", job, e.what());
        }
    };
    std::vector<std::thread> others;
    for (int job = 1; job < args.jobs; ++job) others.emplace_back(play, job);
    play(0);
    // The streams may be read only after the join, when no thread writes to them any more.
    for (std::thread& other : others) other.join();
    std::vector<Json> results;
    for (std::stringstream& share : lines)
        for (std::string line; std::getline(share, line);) results.push_back(Json::parse(line));
    // The shares come one after the other, for example 1, 3, 5, 2, 4, 6 with two jobs; sorting
    // restores the match order.
    std::sort(results.begin(), results.end(),
              [](const Json& a, const Json& b) { return a["match"] < b["match"]; });
    return results;
}

// Returns 0 when every requested match is there and passed all four checks, otherwise 1, in text
// and JSON mode alike.
int report(const PlayArgs& args, const std::vector<Json>& results) {
    const int expected = args.matches;
    int ended = 0, ranked = 0, paid = 0, placed = 0;
    double turns = 0, seconds = 0;
    // Both maps hold wins first and seats played second.
    std::map<std::string, std::pair<int, int>> bySeat;
    std::map<int, std::pair<int, int>> byStyle;
    for (const Json& r : results) {
        const std::vector<std::string> failures = r["failures"];
        // Checks are told apart by words within the failure texts of the match run. If those texts
        // are reworded, the words searched for here must follow, or the failure no longer counts
        // against its check.
        const auto failed = [&](const std::string& what) {
            return std::any_of(failures.begin(), failures.end(), [&](const std::string& f) {
                return f.find(what) != std::string::npos;
            });
        };
        ended += r["ended"].get<bool>();
        ranked += !failed("rank");
        paid += !failed("prizes");
        placed += !failed("token") && !failed("cell");
        turns += r["turns"].get<double>();
        seconds += r["gameSeconds"].get<double>();
        for (const Json& s : r["seats"]) {
            const bool won = s["rank"] == 1;
            auto& seat = bySeat[s["colour"].get<std::string>()];
            seat.first += won;
            seat.second += 1;
            // Counts seats, not matches: two seats of the same style in one match add two to the
            // total.
            auto& style = byStyle[s["style"].get<int>()];
            style.first += won;
            style.second += 1;
        }
    }
    const int n = static_cast<int>(results.size());
    // Comparing with the expected number catches matches lost with a stopped job, which the other
    // counts cannot show because they only cover the results at hand.
    const bool ok = n == expected && ended == n && ranked == n && paid == n && placed == n;
    if (args.json) {
        // Made objects explicitly, so that a run without results prints {} and not null.
        Json seats = Json::object(), styles = Json::object();
        // An entry exists only once a seat has been counted, so the divisor is at least 1. The
        // cast avoids integer division: 3 wins of 8 give 0.375, not 0.
        for (const auto& [colour, w] : bySeat) seats[colour] = double(w.first) / w.second;
        for (const auto& [style, w] : byStyle)
            styles[std::to_string(style)] = double(w.first) / w.second;
        // The ordered JSON type prints the keys in the order they are written here.
        Json out = {{"rule", args.rule},
                    {"seats", args.seats},
                    {"tokens", args.tokens},
                    {"matches", results},
                    {"summary",
                     {{"matches", n},
                      {"meanTurns", n ? turns / n : 0},
                      {"meanGameMinutes", n ? seconds / n / 60 : 0},
                      {"winRateBySeat", seats},
                      {"winRateByStyle", styles},
                      {"checks",
                       {{"ended", ended},
                        {"oneRankEach", ranked},
                        {"prizesEqualStakes", paid},
                        {"tokensInOnePlace", placed}}},
                      {"passed", ok}}}};
        std::printf("%s\n", out.dump(2).c_str());
        return ok ? 0 : 1;
    }
    for (const Json& r : results) {
        std::printf("match %4d  seed %llu  turns %4d  game %6.1f s  ranks", r["match"].get<int>(),
                    static_cast<unsigned long long>(r["seed"].get<std::uint64_t>()),
                    r["turns"].get<int>(), r["gameSeconds"].get<double>());
        for (const Json& s : r["seats"])
            std::printf(" %s:%d", s["colour"].get<std::string>().c_str(), s["rank"].get<int>());
        std::printf("  chips");
        for (const Json& s : r["seats"])
            std::printf(" %lld", static_cast<long long>(s["chips"].get<std::int64_t>()));
        std::printf("\n");
        for (const Json& f : r["failures"])
            std::printf("    FAILED: %s\n", f.get<std::string>().c_str());
    }
    // n is 0 when no job delivered a result; the means are then printed as 0 instead of dividing
    // by zero.
    std::printf("%d matches of %s, %d seats, %d tokens: mean %.1f turns, %.2f game minutes\n", n,
                args.rule.c_str(), args.seats, args.tokens, n ? turns / n : 0,
                n ? seconds / n / 60 : 0);
    std::printf("win rate by seat:");
    for (const auto& [colour, w] : bySeat)
        std::printf(" %s %.1f%%", colour.c_str(), 100.0 * w.first / w.second);
    std::printf("\nwin rate by computer style:");
    for (const auto& [style, w] : byStyle)
        std::printf(" %d: %.1f%% of %d", style, 100.0 * w.first / w.second, w.second);
    std::printf(
        "\nchecks: ended %d/%d, one rank each %d/%d, prizes = stakes %d/%d, "
        "no token in two places %d/%d: %s\n",
        ended, n, ranked, n, paid, n, placed, n, ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}

}  // namespace

void addPlayCommand(CLI::App& app, int& status) {
    auto* play = app.add_subcommand("play", "play whole offline matches, every seat a computer");
    // Shared with the callback, which runs during parsing, after this function has returned; the
    // options write into the same object.
    auto args = std::make_shared<PlayArgs>();
    play->add_option("--rule", args->rule, "INDIA, CHINA or GERMANY");
    play->add_option("--seats", args->seats, "seats at the table");
    play->add_option("--tokens", args->tokens, "tokens per seat (2, 3 or 4)");
    play->add_option("--matches", args->matches, "matches to play");
    play->add_option("--seed", args->seed, "seed of the first match (match i plays seed + i)");
    play->add_option("--jobs", args->jobs, "threads to play on");
    play->add_option("--time-scale", args->timeScale, "engine time scale (default 10)");
    play->add_flag("--json", args->json, "print JSON");
    play->add_flag("--verbose", args->verbose, "print every turn and move");
    play->callback([args, &status] {
        // Prints the reason and sets status 2. It returns nothing, so each check can leave the
        // callback with it in one statement.
        const auto refuse = [&status](const std::string& why) {
            std::fprintf(stderr, "ludo-sim play: %s\n", why.c_str());
            status = 2;
        };
        const auto rule = ParseEnum<LDRuleEnum>(args->rule);
        if (!rule) return refuse("unknown rule set \"" + args->rule + "\" (INDIA, CHINA, GERMANY)");
        // Must follow the rule check, since it reads the parsed rule. An empty text means the
        // table is accepted.
        if (const std::string why = LDOfflineMatchRun::Refusal(*rule, args->seats, args->tokens);
            !why.empty())
            return refuse(why);
        if (args->matches < 1) return refuse("--matches must be at least 1");
        if (args->jobs < 1 || args->jobs > 256) return refuse("--jobs must be 1 to 256");
        // Written as a negated range so that NaN is refused too, as every comparison with it is
        // false.
        if (!(args->timeScale > 0 && args->timeScale <= 100))
            return refuse("--time-scale must be above 0 and at most 100");
        // Verbose lines are printed straight from the playing thread, so a single job keeps the
        // matches from mixing.
        if (args->verbose) args->jobs = 1;
        // More jobs than matches would start threads with nothing to play: 8 jobs for 3 matches
        // become 3. The earlier check for at least one match keeps this from reaching 0, which
        // would leave playAll without a stream for job 0.
        args->jobs = std::min(args->jobs, args->matches);
        status = report(*args, playAll(*args, *rule));
    });
}

}  // namespace ludo::sim
