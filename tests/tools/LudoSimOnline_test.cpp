// Whole online matches between game processes through a real rooms server: every rule set,
// two and four devices, every fault, and a friend code nobody created.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

struct OnlineRun {
    int status = -1;
    std::vector<Json> matches;  // one line per match
    std::string output;
};

OnlineRun online(const std::string& arguments) {
    const std::string command =
        std::string(LUDO_SIM) + " online --tokens 2 --speed 100 " + arguments + " 2>&1";
    OnlineRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        const Json parsed = Json::parse(line, nullptr, false);
        if (parsed.is_object() && parsed.contains("match")) run.matches.push_back(parsed);
    }
    return run;
}

TEST(LudoSimOnline, EveryRuleSetPlaysToTheEndAlikeOnEveryDevice) {
    for (const char* setup : {"--rule INDIA --devices 2", "--rule INDIA --devices 4",
                              "--rule CHINA --devices 4", "--rule GERMANY --devices 4"}) {
        SCOPED_TRACE(setup);
        const OnlineRun run = online(setup);
        EXPECT_EQ(run.status, 0) << run.output;
        ASSERT_EQ(run.matches.size(), 1u) << run.output;
        EXPECT_TRUE(run.matches[0]["finished"].get<bool>());
        EXPECT_EQ(run.matches[0]["desync"], "");
        EXPECT_GT(run.matches[0]["meanRoundTripMs"].get<double>(), 0);
    }
}

void expectEveryMatchFinishedAlike(const std::string& arguments, std::size_t matches) {
    const OnlineRun run = online(arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(run.matches.size(), matches) << run.output;
    for (const Json& match : run.matches) {
        SCOPED_TRACE(match.dump());
        EXPECT_TRUE(match["finished"].get<bool>());
        EXPECT_EQ(match["desync"], "");
    }
}

TEST(LudoSimOnline, AMasterWhoLeavesASilentMemberAndASlowOneLeaveTheOthersAgreeing) {
    expectEveryMatchFinishedAlike(
        "--devices 3 --matches 3 --seed 2 --faults master-leave,silent,slow", 3);
}

// A member that comes back (after a drop, a pause or leaving the room) finds whether the
// master removed it meanwhile, and the removal holds alike on every device.
TEST(LudoSimOnline, AMemberWhoComesBackLeavesTheOthersAgreeing) {
    expectEveryMatchFinishedAlike("--devices 3 --matches 3 --seed 2 --faults drop,pause,rejoin", 3);
}

TEST(LudoSimOnline, FriendsMeetByCodeAndAnUnknownCodeIsRefused) {
    const OnlineRun met = online("--friend --devices 2");
    EXPECT_EQ(met.status, 0) << met.output;

    const OnlineRun unknown = online("--code no-such-user --devices 2 --match-seconds 20");
    EXPECT_EQ(unknown.status, 1) << unknown.output;
    ASSERT_EQ(unknown.matches.size(), 1u) << unknown.output;
    EXPECT_FALSE(unknown.matches[0]["finished"].get<bool>());
    EXPECT_NE(unknown.matches[0].dump().find("join refused"), std::string::npos) << unknown.output;
}

}  // namespace
