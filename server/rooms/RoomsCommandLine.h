/*
 * Binds command-line flags to the fields of a RoomsOptions that the caller owns. Registration
 * keeps references to those fields and the later parse writes through them, so the options object
 * has to outlive the parse. Numbers are checked against a range, the advertised address by its
 * form, and the policy file by loading it. A rejected value surfaces as a CLI11 error before the
 * rooms are built from it.
 */
#pragma once

#include <sched.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>

#include "server/SettingRange.h"
#include "server/rooms/RoomsOptions.h"

namespace ludo::server {

// The cores this process may run on (taskset narrows them).
inline unsigned coresAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the count is unknown; the max keeps the result at 1
    // or more.
    return std::max(1u, std::thread::hardware_concurrency());
}

// The rooms' tunables on the ludo-server command line.
inline void addRoomsOptions(CLI::App& app, RoomsOptions& options) {
    // Set before the option is registered: capture_default_str records the value present at that
    // moment for the help text, and a command line without the flag leaves it in place.
    options.threads = coresAvailable();
    app.add_option("--threads", options.threads,
                   "event-loop threads of the rooms (default: the cores this process may use)")
        ->capture_default_str()
        ->check(CLI::Range(1u, 256u));
    app.add_option("--heartbeat-timeout", options.heartbeatTimeoutSeconds,
                   "seconds of silence before a rooms connection is dropped")
        ->capture_default_str()
        ->check(settingRange(0.1, 3600));
    app.add_option("--empty-room-ttl", options.emptyRoomTtlSeconds,
                   "seconds a room with only inactive members is kept")
        ->capture_default_str()
        ->check(settingRange(0, 86400));
    app.add_option("--rooms-rate-limit", options.rateLimitPerSecond,
                   "messages per second per rooms connection")
        ->capture_default_str()
        ->check(settingRange(0.1, 1e9));
    app.add_option("--rooms-rate-burst", options.rateBurst,
                   "burst of messages per rooms connection")
        ->capture_default_str()
        ->check(settingRange(1, 1e9));
    app.add_option("--rooms-connections-per-address", options.maxConnectionsPerAddress,
                   "rooms connections one peer address may hold")
        ->capture_default_str()
        ->check(settingRange(1, 1e6));
    app.add_option("--rooms-new-users-per-minute", options.newUsersPerAddressPerMinute,
                   "rooms users one peer address may create a minute")
        ->capture_default_str()
        ->check(settingRange(1, 1e9));
    app.add_option("--rooms-per-address", options.maxRoomsPerAddress,
                   "rooms the users of one peer address may have created")
        ->capture_default_str()
        ->check(settingRange(1, 1e6));
    app.add_option("--rooms-user-expiry", options.usersExpiryDays,
                   "days after which a rooms user never seen again is forgotten")
        ->capture_default_str()
        ->check(settingRange(1, 36500));
    app.add_option("--reservation-ttl", options.reservationTtlSeconds,
                   "seconds a place reserved for an expected user is kept")
        ->capture_default_str()
        ->check(settingRange(1, 86400));
    app.add_option_function<std::string>(
        "--call-policy",
        [&options](const std::string& path) {
            // A runtime_error from the loader is turned into CLI11's own error type, so a bad
            // policy file is reported like any other bad argument, with the loader's message.
            try {
                options.callPolicy = CallPolicy::load(path);
            } catch (const std::runtime_error& error) {
                throw CLI::ValidationError("--call-policy", error.what());
            }
        },
        "JSON file of the per-application call policies (default: this game's, as in "
        "server/rooms/call-policy.json)");
    app.add_option("--redis", options.redisAddress,
                   "Redis shared by the rooms nodes of a cluster (host:port or unix:/path)");
    app.add_option("--advertise", options.advertise,
                   "host:port clients reach this rooms node at (default: the bound one)")
        ->check([](const std::string& value) -> std::string {
            auto colon = value.rfind(':');
            if (colon == 0 || colon == std::string::npos) return "expected host:port";
            auto port = value.substr(colon + 1);
            // Five digits at most keep std::stoi within int: 99999 converts and then fails the
            // range test, while a longer run never reaches it. An empty port is refused too, as
            // stoi would throw on it.
            bool digits = !port.empty() && port.size() <= 5 &&
                          port.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535)
                return "expected a port from 1 to 65535 after the colon";
            return {};
        });
    app.add_option("--node-ttl", options.nodeTtlSeconds,
                   "seconds a node's rooms stay listed after it stops refreshing them")
        ->capture_default_str()
        ->check(settingRange(0.1, 3600));
}

}  // namespace ludo::server
