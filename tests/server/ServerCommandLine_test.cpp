// ludo-server's start-up: settings out of range and ports it cannot listen on end with one
// short line and a documented status instead of being taken as given or aborting.
#include <gtest/gtest.h>

#include <cstdlib>

#include "server/ServerOptions.h"
#include "tests/support/ServerProcess.h"

namespace ludo::test {
namespace {

using ludo::testing::ServerProcess;
using ludo::testing::TempDir;

// Returns the exit status and fills output with what the server wrote. The temporary data folder
// keeps the run away from the user's real one and lives until the server has ended.
int runServer(std::vector<std::string> args, std::string& output) {
    TempDir dir;
    args.insert(args.end(), {"--data-dir", dir.path()});
    return ServerProcess::run(args, output);
}

TEST(ServerCommandLine, SettingsOutOfRangeAreRefusedWithStatusTwo) {
    // nan is worth its own row: it compares false with everything, so a plain check for values of
    // zero or less would let it through. inf passes such a check too.
    const std::vector<std::vector<std::string>> refused = {
        {"--heartbeat-timeout", "0"},
        {"--heartbeat-timeout", "-1"},
        {"--heartbeat-timeout", "nan"},
        {"--rooms-rate-limit", "0"},
        {"--rooms-rate-limit", "-5"},
        {"--empty-room-ttl", "-1"},
        {"--ticket-lifetime", "0"},
        {"--backend-rate-burst", "inf"},
        {"--address", "nonsense"},
        {"--rooms-connections-per-address", "0"},
        {"--reservation-ttl", "0"},
        {"--backend-new-accounts-per-minute", "0"},
        {"--threads", "0"},
        {"--threads", "many"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        std::string output;
        // Port 0 lets the system pick free ports, so a busy port can't be what ends the run.
        EXPECT_EQ(runServer({args[0], args[1], "--port", "0", "--backend-port", "0"}, output), 2);
        // The refusal must come before the server reports that it listens.
        EXPECT_EQ(output.find("listening"), std::string::npos) << output;
    }
}

TEST(ServerCommandLine, APortOrAddressThatCannotBeBoundEndsWithStatusThree) {
    // Stays alive for the whole test and so keeps both its ports taken.
    ServerProcess running;
    const std::string rooms = std::to_string(running.port());
    const std::string backend = std::to_string(running.backendPort());
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // In the first two cases one port is taken and the other is 0, so only the taken one can fail.
    // The third needs an address that isn't assigned to the test machine. The last field is the
    // text the failure line must name.
    for (const auto& c : {Case{{"--port", rooms, "--backend-port", "0"}, rooms},
                          Case{{"--port", "0", "--backend-port", backend}, backend},
                          Case{{"--address", "10.0.0.1", "--port", "0"}, "10.0.0.1"}}) {
        SCOPED_TRACE(c.named);
        std::string output;
        EXPECT_EQ(runServer(c.args, output), 3);
        EXPECT_NE(output.find("listenFailed"), std::string::npos) << output;
        EXPECT_NE(output.find(c.named), std::string::npos) << output;
    }
}

TEST(ServerCommandLine, TheDataFolderDefaultsToTheUsersDataDirectoryNotTheWorkingFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string folder;
    };
    // The environment belongs to the whole process, so HOME is put back at the end. The check
    // avoids building a string from null.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // An absolute XDG path wins; an empty or relative one counts as unset and falls back to the
    // home folder. With neither, a folder relative to the working directory is left.
    for (const auto& c : {Case{"/data", "/home/ada", "/data/ludo-server"},
                          Case{"", "/home/ada", "/home/ada/.local/share/ludo-server"},
                          Case{"relative", "/home/ada", "/home/ada/.local/share/ludo-server"},
                          Case{"", "", "ludo-server-data"}}) {
        SCOPED_TRACE(c.folder);
        ::setenv("XDG_DATA_HOME", c.xdg, 1);
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(server::defaultDataDir(), c.folder);
    }
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace ludo::test
