// `ludo-sim online`: whole online matches between headless game processes that meet on a
// rooms server (random room or friend code), with faults injected at seeded moments.
// After each match every device's view is compared; a desync or an unfinished match
// exits 1. The same program, with --device, is one of those game processes.
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "match/LDOfflineMatchRun.h"
#include "online/LDOnlineMatchRun.h"
#include "tests/support/ServerProcess.h"
#include "tools/ludo-sim/SimCommand.h"

namespace ludo::sim {

namespace {

using namespace TARN::LUDO;
using Json = nlohmann::json;
using Fault = LDOnlineMatchRun::Fault;

// Runs online matches by starting this same program once per seat and judging what the processes
// report. runMatches checks the arguments, starts a rooms server unless one is named, and for each
// match has launch re-execute the binary with --device, so that runDevice plays one seat. Two
// channels lead back to the parent: a pipe that carries the room code while the match runs, and a
// JSON file that holds the view afterwards. compare turns the views of a match into a report, and
// the totals decide the exit status. Parent and device both look fault names up in this table.
const std::map<std::string, Fault> kFaults = {
    {"drop", Fault::Drop},     {"pause", Fault::Pause},
    {"rejoin", Fault::Rejoin}, {"master-leave", Fault::MasterLeave},
    {"silent", Fault::Silent}, {"slow", Fault::Slow}};

// Serves both roles of the program: the parent reads the upper fields and passes many of them on
// through launch, while the fields after the device flag are set on a device's command line. An
// option that must reach the devices therefore needs a field here, an option in addOnlineCommand
// and an entry in launch.
struct OnlineArgs {
    std::string rule = "INDIA";
    int devices = 2;
    int tokens = 4;
    int matches = 1;
    std::int64_t bet = 50;
    std::uint64_t seed = 1;
    std::vector<std::string> faults;
    bool friendRoom = false;
    bool verbose = false;
    std::string server;  // host:port; empty starts one
    double speed = 40;
    double matchSeconds = 300;
    // One device of a match.
    bool device = false;
    std::string host = "127.0.0.1";
    int port = 0;
    std::string mode = "NORMAL";
    // In the parent a non-empty code sends every device into that existing room; in a device it is
    // the room to join.
    std::string code;
    std::string fault;
    int faultTurn = 0;
    std::string out;
    std::string gameVersion = "1";
};

// Writes the form that compare reads back in the parent, so keys and positions must change in both
// places together.
Json viewJson(const LDOnlineMatchRun::View& v) {
    Json seats = Json::array();
    for (const auto& s : v.seats)
        seats.push_back({{"colour", EnumName(s.colour)},
                         {"rank", s.rank},
                         {"won", s.chipsWon},
                         {"lost", s.lost}});
    Json steps = Json::array();
    // Each step becomes a four-element array that compare reads by position: 0 is the step, 1 the
    // board, 2 the network time, 3 whether this device sent it.
    for (const auto& s : v.steps) steps.push_back({s.step, s.board, s.networkTime, s.sent});
    return {{"joined", v.joined}, {"finished", v.finished},   {"left", v.left},
            {"actor", v.actor},   {"seat", EnumName(v.seat)}, {"seats", seats},
            {"board", v.board},   {"steps", steps},           {"error", v.error}};
}

// Plays one seat and leaves its view in the --out file. The return value is 0 however the match
// went; the parent judges the match by the view, not by the exit status.
int runDevice(const OnlineArgs& a) {
    LDOnlineMatchRun::Options o;
    o.host = a.host;
    o.port = a.port;
    o.mode = ParseEnumOrFirst<LDOnlineMode>(a.mode);
    o.friendCode = a.code;
    o.rule = ParseEnumOrFirst<LDRuleEnum>(a.rule);
    o.seats = a.devices;
    // The option counts tokens from 2, the engine takes an index from 0: 2 tokens give index 0, 4
    // tokens give index 2.
    o.chessCountIndex = a.tokens - 2;
    o.bet = a.bet;
    o.seed = a.seed;
    o.speed = a.speed;
    o.maxRealSeconds = a.matchSeconds;
    if (!a.fault.empty()) {
        // at() throws for a name that is not in the table; runMatches has checked the names before
        // it launches a device.
        o.fault = kFaults.at(a.fault);
        o.faultTurn = a.faultTurn;
    }
    o.gameVersion = a.gameVersion;
    o.onJoined = [](const std::string& code) {
        // The parent blocks in readCode until this line arrives. Standard output is a pipe here
        // and would be buffered, so the flush of endl is what lets the other devices start while
        // this one is still playing.
        std::cout << Json{{"code", code}}.dump() << std::endl;
    };
    // The process id in the folder name keeps devices that run at the same time on one machine out
    // of each other's files.
    LDOnlineMatchRun run(std::filesystem::temp_directory_path() /
                         ("ludo-sim-device-" + std::to_string(getpid())));
    const LDOnlineMatchRun::View view = run.Play(o);
    std::ofstream(a.out) << viewJson(view).dump() << '\n';
    return 0;
}

// A device process; its standard output is read for the friend code.
struct Device {
    pid_t pid = -1;
    // Read end of the pipe from the device's standard output. runMatches closes it after the
    // process has ended.
    int output = -1;
    std::string file;
    std::string fault;
    // Filled by runMatches once the process has ended; null until then.
    Json view;
};

// Starts one device process and returns without waiting for it, so the devices of a match run side
// by side. Settings common to the match come from a; what differs between devices or matches comes
// in as its own parameter.
Device launch(const OnlineArgs& a, int index, const std::string& host, int port,
              const std::string& mode, const std::string& code, const std::string& fault,
              int faultTurn, std::uint64_t seed, const std::string& version,
              const std::filesystem::path& folder) {
    Device d;
    d.file = (folder / ("device" + std::to_string(index) + ".json")).string();
    d.fault = fault;
    std::vector<std::string> args{"online",          "--device",
                                  "--host",          host,
                                  "--port",          std::to_string(port),
                                  "--mode",          mode,
                                  "--rule",          a.rule,
                                  "--devices",       std::to_string(a.devices),
                                  "--tokens",        std::to_string(a.tokens),
                                  "--bet",           std::to_string(a.bet),
                                  "--seed",          std::to_string(seed),
                                  "--speed",         std::to_string(a.speed),
                                  "--match-seconds", std::to_string(a.matchSeconds),
                                  "--out",           d.file,
                                  "--game-version",  version};
    // Code and fault are passed only when set, so a device without them keeps the empty defaults,
    // and runDevice takes an empty fault to mean none.
    if (!code.empty()) args.insert(args.end(), {"--code", code});
    if (!fault.empty())
        args.insert(args.end(), {"--fault", fault, "--fault-turn", std::to_string(faultTurn)});
    int fds[2];
    if (pipe(fds) != 0) return d;
    d.pid = fork();
    // The child points its standard output at the pipe before execv, because the new program
    // inherits the descriptors as they are then.
    if (d.pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        // On Linux this link leads to the running binary, so the devices are the same build as the
        // parent, whatever the working directory or PATH.
        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        // execv wants a null-terminated array of pointers. They point into program and args, which
        // must stay unchanged until the call.
        std::vector<char*> argv{program.data()};
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit ends the child without running the exit handlers or
        // flushing the stream buffers it copied from the parent.
        _exit(127);
    }
    // The parent must give up its write end: while it stays open, readCode would never see the end
    // of the pipe if the device died before printing a code.
    close(fds[1]);
    d.output = fds[0];
    return d;
}

// Blocks until the device prints a JSON object with a code, and returns nothing if the pipe ends
// first. It reads one byte at a time, so nothing after that line is taken from the pipe.
std::optional<std::string> readCode(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        // With exceptions off, a line that is not JSON gives a discarded value, which is no
        // object; other output of the device is skipped this way.
        const Json parsed = Json::parse(line, nullptr, false);
        if (parsed.is_object() && parsed.contains("code")) return parsed["code"].get<std::string>();
        line.clear();
    }
    return std::nullopt;
}

struct MatchReport {
    bool finished = false;
    std::string desync;  // empty when every device agreed
    // In seconds of network time; runMatches multiplies by 1000 when it prints.
    std::vector<double> roundTrips;
};

// Compares the views of the devices that stayed to the end.
MatchReport compare(const std::vector<Device>& devices) {
    MatchReport report;
    // A device that never joined or that left early has no final state to compare. These pointers
    // lead into devices, which outlives them.
    std::vector<const Json*> stayed;
    for (const Device& d : devices)
        if (d.view.value("joined", false) && !d.view.value("left", false))
            stayed.push_back(&d.view);
    // all_of is true for an empty list, so the check for an empty one keeps a match that nobody
    // stayed in from counting as finished.
    report.finished = !stayed.empty() && std::all_of(stayed.begin(), stayed.end(), [](auto* v) {
        return v->value("finished", false);
    });
    // Boards at each turn start, by step.
    std::vector<std::map<int, std::string>> boards(stayed.size());
    // A step with a board marks a turn start; steps without one are throws and moves, which the
    // timing below uses.
    for (std::size_t i = 0; i < stayed.size(); ++i)
        for (const Json& s : (*stayed[i])["steps"])
            if (!s[1].get<std::string>().empty()) boards[i][s[0].get<int>()] = s[1];
    // The first device that stayed is the reference for the others. Only steps that both recorded
    // are compared, so a device that missed some turns is not a desync by that alone. The map is
    // ordered, so the step named is the lowest one on which the two differ.
    for (std::size_t i = 1; i < stayed.size() && report.desync.empty(); ++i)
        for (const auto& [step, board] : boards[0]) {
            auto it = boards[i].find(step);
            if (it != boards[i].end() && it->second != board) {
                report.desync = "devices disagree at step " + std::to_string(step);
                break;
            }
        }
    // Looked at only when the turns agreed, so that an earlier and more telling step number is not
    // overwritten.
    if (report.desync.empty())
        for (std::size_t i = 1; i < stayed.size(); ++i)
            if ((*stayed[i])["seats"] != (*stayed[0])["seats"] ||
                (*stayed[i])["board"] != (*stayed[0])["board"]) {
                report.desync = "devices disagree on the result at the end";
                break;
            }
    // From a throw or move sent to the last other device showing it.
    std::map<int, double> sent;
    // Keeps the latest time per step. With a step sent at 10.00 and shown elsewhere at 10.03 and
    // 10.05, the round trip is 0.05 seconds.
    std::map<int, double> shown;
    // Goes through all devices, not just those that stayed: one that left early still sent and
    // showed steps before that.
    for (const Device& d : devices)
        for (const Json& s : d.view["steps"]) {
            if (!s[1].get<std::string>().empty()) continue;
            const int step = s[0].get<int>();
            const double t = s[2].get<double>();
            if (s[3].get<bool>())
                sent[step] = t;
            else
                shown[step] = std::max(shown[step], t);
        }
    // A step counts only if another device showed it, and not before the sender's own time, so no
    // negative trip enters the mean.
    for (const auto& [step, t] : sent)
        if (auto it = shown.find(step); it != shown.end() && it->second >= t)
            report.roundTrips.push_back(it->second - t);
    return report;
}

// Returns 2 for refused arguments, 1 when a match did not finish or desynced, and 0 otherwise.
// Every check comes before the server and the processes are started.
int runMatches(const OnlineArgs& a) {
    const auto rule = ParseEnum<LDRuleEnum>(a.rule);
    if (!rule) {
        std::cerr << "unknown rule set " << a.rule << '\n';
        return 2;
    }
    if (const std::string why = LDOfflineMatchRun::Refusal(*rule, a.devices, a.tokens);
        !why.empty()) {
        std::cerr << why << '\n';
        return 2;
    }
    for (const std::string& f : a.faults)
        if (!kFaults.count(f)) {
            std::cerr << "unknown fault " << f
                      << " (drop, pause, rejoin, master-leave, silent, slow)\n";
            return 2;
        }
    // Lives until the function returns, so one server serves all matches of the run. It stays null
    // when --server names another.
    std::unique_ptr<ludo::testing::ServerProcess> server;
    std::string host = "127.0.0.1";
    int port = 0;
    if (a.server.empty()) {
        // Game time runs up to `speed` times real time, and so do the devices' messages:
        // the server allows that many more, or it would cut off a busy master client.
        const std::string rate = std::to_string(30 * std::max(1.0, a.speed));
        const std::string burst = std::to_string(60 * std::max(1.0, a.speed));
        server = std::make_unique<ludo::testing::ServerProcess>(std::vector<std::string>{
            "--heartbeat-timeout", "3", "--rooms-rate-limit", rate, "--rooms-rate-burst", burst});
        port = server->port();
    } else {
        // Splits at the last colon: localhost:9000 gives host localhost and port 9000.
        const auto colon = a.server.rfind(':');
        host = a.server.substr(0, colon);
        port = std::stoi(a.server.substr(colon + 1));
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ludo-sim-online-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // One generator runs through all matches, so the faulty device and turn of a match depend on
    // the draws before it. To repeat a late match, repeat the run with the same seed and fault
    // list.
    std::mt19937_64 random(a.seed);
    int finished = 0, desyncs = 0;
    std::vector<double> trips;
    for (int m = 0; m < a.matches; ++m) {
        // Every device of the run its own seed: two with the same one would name the same
        // random room, and a device would find the room of an earlier match instead of its own.
        const std::uint64_t seed = (a.seed * 100000 + static_cast<std::uint64_t>(m)) * 10;
        std::string fault;
        int faulty = -1, faultTurn = 0;
        if (!a.faults.empty()) {
            // The list repeats: with drop,pause the first and third match get drop, the second
            // gets pause.
            fault = a.faults[m % a.faults.size()];
            // master-leave always goes to device 0, which is launched first and opens the room;
            // the other faults hit a device drawn at random.
            faulty = fault == "master-leave"
                         ? 0
                         : static_cast<int>(random() % static_cast<unsigned>(a.devices));
            // Draws a turn from 2 to 5.
            faultTurn = 2 + static_cast<int>(random() % 4);
        }
        std::vector<Device> devices;
        std::string code = a.code;
        // Each match in its own game version, so that no device finds a room an earlier match
        // left behind; a code names a room of the game as it is.
        const std::string version =
            a.code.empty() ? "sim-" + std::to_string(getpid()) + "-" + std::to_string(m) : "1";
        // The order matters: for a friend room, device 0 must have reported its code before the
        // others can be given it.
        for (int i = 0; i < a.devices; ++i) {
            std::string mode = "NORMAL";
            if (!a.code.empty())
                mode = "JOIN_FRIEND";
            else if (a.friendRoom)
                mode = i == 0 ? "FRIEND" : "JOIN_FRIEND";
            devices.push_back(launch(a, i, host, port, mode, code, i == faulty ? fault : "",
                                     faultTurn, seed + i, version, folder));
            // The first device opens the room (and is its master client) before the others
            // look for it.
            if (i == 0 && a.code.empty()) {
                // Waits in random mode too, although the code is then not used: the wait itself
                // makes sure the first device has its room.
                const std::optional<std::string> joined = readCode(devices[0].output);
                if (a.friendRoom) code = joined.value_or("");
            }
        }
        // All devices are already running, so waiting for them in turn takes as long as the
        // slowest one.
        for (Device& d : devices) {
            int status = 0;
            waitpid(d.pid, &status, 0);
            // Closed only after the process has ended, so a device that still prints does not
            // write to a pipe without a reader.
            close(d.output);
            std::ifstream in(d.file);
            d.view = Json::parse(in, nullptr, false);
            // An unreadable view is replaced by a device that never joined. The empty steps array
            // is needed because compare reads that key from every device without checking.
            if (!d.view.is_object()) d.view = Json{{"joined", false}, {"steps", Json::array()}};
        }
        const MatchReport report = compare(devices);
        // The two totals are independent: a match can finish and still be a desync.
        finished += report.finished;
        desyncs += !report.desync.empty();
        trips.insert(trips.end(), report.roundTrips.begin(), report.roundTrips.end());
        double mean = 0;
        for (double t : report.roundTrips) mean += t;
        if (!report.roundTrips.empty()) mean /= static_cast<double>(report.roundTrips.size());
        Json line{{"match", m + 1},
                  {"rule", a.rule},
                  {"devices", a.devices},
                  {"fault", fault},
                  {"finished", report.finished},
                  {"desync", report.desync},
                  {"meanRoundTripMs", mean * 1000}};
        Json errors = Json::array();
        for (const Device& d : devices)
            if (!d.view.value("error", std::string()).empty()) errors.push_back(d.view["error"]);
        if (!errors.empty()) line["errors"] = errors;
        if (!report.desync.empty() && a.verbose)
            for (const Device& d : devices)
                std::cerr << Json{{"seat", d.view["seat"]},
                                  {"seats", d.view["seats"]},
                                  {"board", d.view["board"]},
                                  {"steps", d.view["steps"]}}
                                 .dump()
                          << '\n';
        std::cout << line.dump() << std::endl;
    }
    std::filesystem::remove_all(folder);
    // Averages over all round trips, not over the matches' means: one trip of 100 ms and three of
    // 20 ms give 40 ms.
    double mean = 0;
    for (double t : trips) mean += t;
    if (!trips.empty()) mean /= static_cast<double>(trips.size());
    std::printf("%s: %d of %d matches finished, %d desyncs, mean turn round trip %.2f ms\n",
                a.rule.c_str(), finished, a.matches, desyncs, mean * 1000);
    return finished == a.matches && desyncs == 0 ? 0 : 1;
}

}  // namespace

// The options write into args and the callback reads it during parsing, after this function has
// returned; the shared pointer in the callback keeps it alive. status is held by reference and
// must outlive the parse.
void addOnlineCommand(CLI::App& app, int& status) {
    auto args = std::make_shared<OnlineArgs>();
    CLI::App* cmd = app.add_subcommand(
        "online", "whole online matches between headless game processes through a rooms server");
    cmd->add_option("--rule", args->rule, "INDIA, CHINA or GERMANY")->capture_default_str();
    cmd->add_option("--devices", args->devices, "game processes, one per seat (2-6)")
        ->capture_default_str();
    cmd->add_option("--tokens", args->tokens, "tokens per seat (2-4)")->capture_default_str();
    cmd->add_option("--matches", args->matches, "matches to play")->capture_default_str();
    cmd->add_option("--bet", args->bet, "the bet in chips")->capture_default_str();
    cmd->add_option("--seed", args->seed, "seed of the devices and the faults")
        ->capture_default_str();
    cmd->add_option("--faults", args->faults,
                    "faults, one per match in turn: drop,pause,rejoin,master-leave,silent,slow")
        ->delimiter(',');
    cmd->add_flag("--verbose", args->verbose, "print every device's view of a desynced match");
    cmd->add_flag("--friend", args->friendRoom, "meet by friend code instead of a random room");
    cmd->add_option("--server", args->server, "host:port of a rooms server (default: start one)");
    cmd->add_option("--speed", args->speed, "virtual seconds per real second at most")
        ->capture_default_str();
    cmd->add_option("--match-seconds", args->matchSeconds, "real seconds a match may take")
        ->capture_default_str();
    // An empty group hides an option from the help. The options hidden here are those that launch
    // passes to a device.
    cmd->add_flag("--device", args->device)->group("");
    cmd->add_option("--host", args->host)->group("");
    cmd->add_option("--port", args->port)->group("");
    cmd->add_option("--mode", args->mode)->group("");
    cmd->add_option("--code", args->code,
                    "every device joins the friend room of this code instead of meeting");
    cmd->add_option("--fault", args->fault)->group("");
    cmd->add_option("--fault-turn", args->faultTurn)->group("");
    cmd->add_option("--out", args->out)->group("");
    cmd->add_option("--game-version", args->gameVersion)->group("");
    cmd->callback(
        [args, &status] { status = args->device ? runDevice(*args) : runMatches(*args); });
}

}  // namespace ludo::sim
