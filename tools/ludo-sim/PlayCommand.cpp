// `ludo-sim play`: whole offline matches in the full engine, in virtual time, every seat
// played by the computer; one line per match, a summary, and the checks made on each match.
// A failed check exits 1; arguments out of range are refused with exit status 2.
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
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

struct PlayArgs {
    std::string rule = "INDIA";
    int seats = 4;
    int tokens = 4;
    int matches = 1;
    std::string seedText = "1";
    std::uint64_t seed = 1;
    int jobs = 1;
    bool json = false;
    bool verbose = false;
    double timeScale = 10;
};

// A seed is a plain decimal number that fits 64 bits: "-1" or a 20-digit number would
// otherwise wrap round or be clamped into some other seed.
std::optional<std::uint64_t> parseSeed(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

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

// The profile folder of one job.
std::filesystem::path profileFolder(int job) {
    return std::filesystem::temp_directory_path() /
           ("ludo-sim-play-" + std::to_string(::getpid()) + "-" + std::to_string(job));
}

// What a signal must undo before the run dies: the jobs' profile folders. A thread of its
// own waits for the signals, so the undoing runs as ordinary code; it waits for the
// matches under way to end, so no job writes into a folder while it goes.
class SignalCleanup {
public:
    explicit SignalCleanup(int jobs) : jobs_(jobs) {
        sigemptyset(&signals_);
        for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals_, s);
        // Held by every thread started from here on; only the watcher takes them.
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        // A closed output pipe shows as a failed write, which ends the run normally.
        std::signal(SIGPIPE, SIG_IGN);
        std::thread([this] {
            int signal = 0;
            sigwait(&signals_, &signal);
            std::unique_lock stopAll(files_);
            std::error_code ignored;
            for (int job = 0; job < jobs_; ++job)
                std::filesystem::remove_all(profileFolder(job), ignored);
            std::_Exit(128 + signal);
        }).detach();
    }
    // Held by a job while it touches its profile folder.
    std::shared_lock<std::shared_mutex> touching() { return std::shared_lock(files_); }
    // Waits out an undoing under way, which ends the process, before the run reports.
    void settle() { std::unique_lock lock(files_); }

private:
    const int jobs_;
    sigset_t signals_;
    std::shared_mutex files_;
};

// Plays the matches with index % jobs == job in a game of its own, handing each one over
// as it ends; stops when that is refused.
void playShare(const PlayArgs& args, LDRuleEnum rule, int job, SignalCleanup& cleanup,
               const std::function<bool(const Json&)>& ended) {
    eng::Context game;
    std::optional<LDOfflineMatchRun> run;
    {
        auto touching = cleanup.touching();
        run.emplace(profileFolder(job));
    }
    const auto& counts = LDConfig::GAMEPLAY::KEY_COUNT_CHESS;
    const int countIndex =
        static_cast<int>(std::find(counts.begin(), counts.end(), args.tokens) - counts.begin());
    for (int i = job; i < args.matches; i += args.jobs) {
        LDOfflineMatchRun::Options options;
        options.rule = rule;
        options.seats = args.seats;
        options.chessCountIndex = countIndex;
        options.seed = args.seed + static_cast<std::uint64_t>(i);
        options.timeScale = args.timeScale;
        if (args.verbose) {
            // Standard output stays one JSON document with --json.
            FILE* to = args.json ? stderr : stdout;
            options.verbose = [to](const std::string& line) {
                std::fprintf(to, "%s\n", line.c_str());
            };
        }
        LDOfflineMatchRun::Result result;
        {
            auto touching = cleanup.touching();
            result = run->Play(options);
        }
        if (!ended(toJson(i, options.seed, result))) break;
    }
    auto touching = cleanup.touching();
    run.reset();  // removes the profile
}

void printMatch(const Json& r) {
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

// Matches end in any order across jobs; they are shown in seed order as soon as every
// earlier one has ended, with the count so far on a terminal's standard error.
class MatchLines {
public:
    MatchLines(const PlayArgs& args)
        : args_(args), progress_(::isatty(STDERR_FILENO) && !args.verbose) {}

    // False once standard output can take no more (a closed pipe). Jobs call it at once.
    bool add(Json match) {
        std::lock_guard lock(mutex_);
        const int index = match["match"].get<int>() - 1;
        waiting_.emplace(index, std::move(match));
        for (auto it = waiting_.find(next_); it != waiting_.end(); it = waiting_.find(next_)) {
            if (!args_.json) printMatch(it->second);
            all_.push_back(std::move(it->second));
            waiting_.erase(it);
            ++next_;
        }
        if (progress_) std::fprintf(stderr, "\r%d/%d matches", ++ended_, args_.matches);
        return std::fflush(stdout) == 0;
    }
    std::vector<Json> finish() {
        if (progress_) std::fprintf(stderr, "\r\033[K");
        return std::move(all_);
    }

private:
    const PlayArgs& args_;
    bool progress_;
    int next_ = 0;
    int ended_ = 0;
    std::map<int, Json> waiting_;
    std::vector<Json> all_;
    std::mutex mutex_;
};

struct Outcome {
    std::vector<Json> results;
    // What went wrong outside the matches: a job that stopped, output that could not go out.
    std::vector<std::string> faults;
};

Outcome playAll(const PlayArgs& args, LDRuleEnum rule, SignalCleanup& cleanup) {
    MatchLines lines(args);
    Outcome outcome;
    std::mutex faults;
    std::atomic<bool> closed = false;
    // Every job is a thread with a game of its own (the first one is this thread).
    const auto play = [&](int job) {
        try {
            playShare(args, rule, job, cleanup, [&](const Json& match) {
                if (!closed && !lines.add(match)) closed = true;
                return !closed;
            });
        } catch (const std::exception& e) {
            std::lock_guard lock(faults);
            outcome.faults.push_back("job " + std::to_string(job) + " stopped: " + e.what());
        }
    };
    std::vector<std::thread> others;
    for (int job = 1; job < args.jobs; ++job) others.emplace_back(play, job);
    play(0);
    for (std::thread& other : others) other.join();
    if (closed) outcome.faults.push_back("standard output was closed");
    outcome.results = lines.finish();
    return outcome;
}

// The rule set by the engine's name, or by the name the game's command line uses.
std::optional<LDRuleEnum> ruleNamed(const std::string& name) {
    if (name == "ludo") return LDRuleEnum::INDIA;
    if (name == "aeroplane") return LDRuleEnum::CHINA;
    if (name == "dont-get-angry") return LDRuleEnum::GERMANY;
    return ParseEnum<LDRuleEnum>(name);
}

// Ludo seats get one of four move scorers; the other rule sets have one scorer for all.
std::string styleName(LDRuleEnum rule, int style) {
    static const char* const kLudo[] = {"plain", "rearmost first", "counts seats",
                                        "rearmost first, counts seats"};
    if (rule != LDRuleEnum::INDIA) return "the one style of " + std::string(EnumName(rule));
    return style >= 0 && style < 4 ? kLudo[style] : "style " + std::to_string(style);
}

int report(const PlayArgs& args, LDRuleEnum rule, const Outcome& outcome) {
    const std::vector<Json>& results = outcome.results;
    const int expected = args.matches;
    int ended = 0, ranked = 0, paid = 0, placed = 0;
    double turns = 0, seconds = 0;
    std::map<std::string, std::pair<int, int>> bySeat;
    std::map<std::string, std::pair<int, int>> byStyle;
    for (const Json& r : results) {
        const std::vector<std::string> failures = r["failures"];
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
            auto& style = byStyle[styleName(rule, s["style"].get<int>())];
            style.first += won;
            style.second += 1;
        }
    }
    const int n = static_cast<int>(results.size());
    const bool ok = outcome.faults.empty() && n == expected && ended == n && ranked == n &&
                    paid == n && placed == n;
    for (const auto& fault : outcome.faults)
        std::fprintf(stderr, "ludo-sim play: %s\n", fault.c_str());
    if (args.json) {
        Json seats = Json::object(), styles = Json::object();
        for (const auto& [colour, w] : bySeat) seats[colour] = double(w.first) / w.second;
        for (const auto& [style, w] : byStyle) styles[style] = double(w.first) / w.second;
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
    std::printf("%d matches of %s, %d seats, %d tokens: mean %.1f turns, %.2f game minutes\n", n,
                args.rule.c_str(), args.seats, args.tokens, n ? turns / n : 0,
                n ? seconds / n / 60 : 0);
    std::printf("win rate by seat:");
    for (const auto& [colour, w] : bySeat)
        std::printf(" %s %.1f%%", colour.c_str(), 100.0 * w.first / w.second);
    std::printf("\nwin rate by computer style:");
    const char* separator = " ";
    for (const auto& [style, w] : byStyle) {
        std::printf("%s%s %.1f%% of %d", separator, style.c_str(), 100.0 * w.first / w.second,
                    w.second);
        separator = "; ";
    }
    std::printf(
        "\nchecks: ended %d/%d, one rank each %d/%d, prizes = stakes %d/%d, "
        "no token in two places %d/%d: %s\n",
        ended, n, ranked, n, paid, n, placed, n, ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}

}  // namespace

void addPlayCommand(CLI::App& app, int& status) {
    auto* play = app.add_subcommand("play", "play whole offline matches, every seat a computer");
    auto args = std::make_shared<PlayArgs>();
    play->add_option("--rule", args->rule,
                     "INDIA, CHINA or GERMANY (or ludo, aeroplane, dont-get-angry)")
        ->capture_default_str();
    play->add_option("--seats", args->seats, "seats at the table")->capture_default_str();
    play->add_option("--tokens", args->tokens, "tokens per seat (2, 3 or 4)")
        ->capture_default_str();
    play->add_option("--matches", args->matches, "matches to play")->capture_default_str();
    play->add_option("--seed", args->seedText, "seed of the first match (match i plays seed + i)")
        ->capture_default_str();
    play->add_option("--jobs", args->jobs, "threads to play in, each with a game of its own")
        ->capture_default_str();
    play->add_option("--time-scale", args->timeScale, "engine time scale, 0.01 to 100")
        ->capture_default_str();
    play->add_flag("--json", args->json, "print one JSON document");
    play->add_flag("--verbose", args->verbose,
                   "print every turn and move (on standard error with --json)");
    // Wrappers give their defaults first; an option given again replaces them.
    for (CLI::Option* option : play->get_options())
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    play->callback([args, &status] {
        const auto refuse = [&status](const std::string& why) {
            std::fprintf(stderr, "ludo-sim play: %s\n", why.c_str());
            status = 2;
        };
        const auto rule = ruleNamed(args->rule);
        if (!rule)
            return refuse(
                "unknown rule set \"" + args->rule +
                "\" (INDIA, CHINA, GERMANY, or the game's ludo, aeroplane, dont-get-angry)");
        if (const std::string why = LDOfflineMatchRun::Refusal(*rule, args->seats, args->tokens);
            !why.empty())
            return refuse(why);
        if (args->matches < 1) return refuse("--matches must be at least 1");
        const auto seed = parseSeed(args->seedText);
        if (!seed)
            return refuse("--seed must be a whole number from 0 to 18446744073709551615, not " +
                          args->seedText);
        args->seed = *seed;
        if (args->jobs < 1 || args->jobs > 256) return refuse("--jobs must be 1 to 256");
        // Below a hundredth a match takes minutes of frames, and at 1e-300 it never ends.
        if (!(args->timeScale >= 0.01 && args->timeScale <= 100))
            return refuse("--time-scale must be 0.01 to 100");
        if (args->verbose) args->jobs = 1;
        args->jobs = std::min(args->jobs, args->matches);
        // Kept to the end of the process: its thread waits for a signal until then.
        static auto* cleanup = new SignalCleanup(args->jobs);
        Outcome outcome = playAll(*args, *rule, *cleanup);
        cleanup->settle();
        status = report(*args, *rule, outcome);
    });
}

}  // namespace ludo::sim
