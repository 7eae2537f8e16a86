/*
 * Runs whole simulated matches through the play command and checks the report, the refusal of bad
 * options and the behaviour when a run is cut short. Plain runs go through play(), which mixes
 * both output streams; tests that need redirections, pipes or signals go through script(). Both
 * hand back the exit status with the text.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// The status is -1 when the pipe could not be opened or the shell did not exit normally.
struct SimRun {
    int status;
    std::string output;
};

// Standard error lands in the output too, so a test that parses the output as JSON also requires
// that nothing was written there.
SimRun play(const std::string& arguments) {
    const std::string command = std::string(LUDO_SIM) + " play " + arguments + " 2>&1";
    SimRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(LudoSimPlay, PlaysMatchesInJobsAndReportsTheChecks) {
    const SimRun run =
        play("--rule GERMANY --seats 4 --tokens 2 --matches 3 --seed 4 --jobs 2 --json");
    ASSERT_EQ(run.status, 0) << run.output;
    const Json out = Json::parse(run.output);
    ASSERT_EQ(out["matches"].size(), 3u);
    // Seeds count up from --seed, so the second match plays 4 + 1 = 5.
    EXPECT_EQ(out["matches"][1]["seed"], 5);
    for (const Json& match : out["matches"]) {
        EXPECT_TRUE(match["ended"].get<bool>());
        // What the players paid in must equal what was paid out.
        EXPECT_EQ(match["stakes"], match["prizes"]);
        EXPECT_EQ(match["seats"].size(), 4u);
    }
    const Json& summary = out["summary"];
    EXPECT_TRUE(summary["passed"].get<bool>());
    EXPECT_EQ(summary["checks"]["ended"], 3);
    EXPECT_EQ(summary["checks"]["tokensInOnePlace"], 3);
    // The same seeds in one job play the same matches.
    const SimRun single = play("--rule GERMANY --seats 4 --tokens 2 --matches 3 --seed 4 --json");
    // Comparing the whole arrays also fixes their order: it may not depend on which job finishes
    // first.
    EXPECT_EQ(Json::parse(single.output)["matches"], out["matches"]);
}

TEST(LudoSimPlay, RefusesWhatTheGameDoesNotOfferWithStatusTwo) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    // The long seed is above 2^64 - 1, about 1.8e19, so it fits no 64-bit integer. The time scale
    // 1e-300 is positive but far below 0.01, so a test for more than zero would let it through.
    for (const Case& c :
         {Case{"--seats 7", "INDIA is not played with 7 seats"},
          Case{"--seats 1", "played with 1 seat ("}, Case{"--rule CHINA --seats 3", "3 seats"},
          Case{"--tokens 5", "not 5"}, Case{"--matches 0", "--matches"},
          Case{"--rule CHESS", "CHESS"}, Case{"--seats many", "many"}, Case{"--jobs 0", "--jobs"},
          Case{"--seed -1", "--seed must be a whole number"},
          Case{"--seed 99999999999999999999", "--seed must be a whole number"},
          Case{"--seed 1.5", "--seed must be a whole number"},
          Case{"--time-scale 1e-300", "--time-scale must be 0.01 to 100"}}) {
        const SimRun run = play(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << ": " << run.output;
    }
}

// Runs a shell script with $SIM naming ludo-sim; what it prints.
SimRun script(const std::string& body) {
    // The semicolon makes SIM a shell variable set before the body is expanded; as a prefix to the
    // command it would come too late for $SIM.
    const std::string command = "SIM=" + std::string(LUDO_SIM) + "; " + body;
    SimRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(LudoSimPlay, VerboseTurnsLeaveTheJsonDocumentWhole) {
    const std::string command =
        std::string(LUDO_SIM) + " play --seats 2 --json --verbose 2>/dev/null";
    const SimRun run = script(command);
    ASSERT_EQ(run.status, 0) << run.output;
    // Parsing without exceptions gives a discarded value on bad text, so the next check can fail
    // with the start of the output instead of a thrown error.
    const Json out = Json::parse(run.output, nullptr, false);
    ASSERT_TRUE(out.is_object()) << run.output.substr(0, 200);
    EXPECT_TRUE(out["summary"]["winRateByStyle"].contains("plain")) << out["summary"];
}

TEST(LudoSimPlay, LinesComeAsMatchesEndAndNoWayOfEndingLeavesProfilesBehind) {
    // The first line arrives while hundreds of matches are still to play; closing the
    // pipe then ends the run, which says why and fails.
    const SimRun closed = script(
        "$SIM play --matches 300 --jobs 2 2>/tmp/ludo-sim-closed.txt "
        "| head -1; cat /tmp/ludo-sim-closed.txt");
    // The status is not checked, since it would be that of cat, the last command in the script.
    EXPECT_EQ(closed.output.rfind("match    1  seed 1", 0), 0u) << closed.output;
    EXPECT_NE(closed.output.find("standard output was closed"), std::string::npos) << closed.output;
    // SIGTERM to a run of one job and of three: nothing is left in the temporary folder.
    const SimRun ended = script(
        "for jobs in 1 3; do $SIM play --matches 300 --jobs $jobs >/dev/null & run=$!; sleep 0.5; "
        "kill -TERM $run; wait $run; echo \"status $? left $(ls /tmp | grep -c "
        "ludo-sim-play-$run-)\"; done");
    // 143 is 128 + 15, the shell's way of reporting an end by SIGTERM. The count covers names
    // holding the run's process id; the dash after it keeps id 12 from matching 123.
    EXPECT_EQ(ended.output, "status 143 left 0\nstatus 143 left 0\n");
}

}  // namespace
