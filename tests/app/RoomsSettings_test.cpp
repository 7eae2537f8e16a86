// Which rooms server the desktop game plays online through: the option, else $LUDO_ROOMS,
// else this machine's ludo-server; "off" or a malformed address gives none.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameSession.h"

namespace {

TEST(RoomsSettings, TheOptionWinsOverTheEnvironmentAndOffOrNonsenseMeanNone) {
    // When some is false no settings are expected, and host and port are not looked at.
    struct Case {
        const char* option;
        const char* environment;  // nullptr: unset
        bool some;
        const char* host;
        int port;
    };
    // A missing port becomes 5055. Port 0, a port above 65535 and an empty host are each refused
    // outright, not replaced by a default.
    const Case cases[] = {
        {"", nullptr, true, "127.0.0.1", 5055},
        {"", "rooms.example:7000", true, "rooms.example", 7000},
        {"", "rooms.example", true, "rooms.example", 5055},
        {"10.0.0.2:6000", "rooms.example:7000", true, "10.0.0.2", 6000},
        {"off", nullptr, false, "", 0},
        {"", "off", false, "", 0},
        {"host:0", nullptr, false, "", 0},
        {"host:70000", nullptr, false, "", 0},
        {":5055", nullptr, false, "", 0},
    };
    for (const Case& c : cases) {
        // A string cannot be built from a null pointer, so an unset variable is spelled out.
        SCOPED_TRACE(std::string(c.option) + " / " + (c.environment ? c.environment : "unset"));
        // Set or cleared for each row, since the previous row or the shell may have left a value.
        if (c.environment != nullptr)
            setenv("LUDO_ROOMS", c.environment, 1);
        else
            unsetenv("LUDO_ROOMS");
        const auto settings = app::GameSession::roomsSettings(c.option);
        // Stops the test on a mismatch, because the lines below read through the optional.
        ASSERT_EQ(settings.has_value(), c.some);
        if (!c.some) continue;
        EXPECT_EQ(settings->host, c.host);
        EXPECT_EQ(settings->port, c.port);
    }
    // Keeps the last row's value from reaching other tests in this process.
    unsetenv("LUDO_ROOMS");
}

}  // namespace
