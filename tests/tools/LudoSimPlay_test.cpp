#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

struct SimRun {
    int status;
    std::string output;
};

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
    EXPECT_EQ(out["matches"][1]["seed"], 5);
    for (const Json& match : out["matches"]) {
        EXPECT_TRUE(match["ended"].get<bool>());
        EXPECT_EQ(match["stakes"], match["prizes"]);
        EXPECT_EQ(match["seats"].size(), 4u);
    }
    const Json& summary = out["summary"];
    EXPECT_TRUE(summary["passed"].get<bool>());
    EXPECT_EQ(summary["checks"]["ended"], 3);
    EXPECT_EQ(summary["checks"]["tokensInOnePlace"], 3);
    // The same seeds in one job play the same matches.
    const SimRun single = play("--rule GERMANY --seats 4 --tokens 2 --matches 3 --seed 4 --json");
    EXPECT_EQ(Json::parse(single.output)["matches"], out["matches"]);
}

TEST(LudoSimPlay, RefusesWhatTheGameDoesNotOfferWithStatusTwo) {
    for (const char* arguments : {"--seats 7", "--rule CHINA --seats 3", "--tokens 5",
                                  "--matches 0", "--rule CHESS", "--seats many", "--jobs 0"}) {
        const SimRun run = play(arguments);
        EXPECT_EQ(run.status, 2) << arguments << ": " << run.output;
        EXPECT_FALSE(run.output.empty()) << arguments;
    }
}

}  // namespace
