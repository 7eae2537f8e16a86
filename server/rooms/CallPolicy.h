#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/net/protocol/ClientMessage.h"

namespace ludo::server {

struct Room;

// What one application's honest devices may send in a room beyond what the protocol
// itself allows: calls and room properties only the master client sends, calls whose
// member-number parameter must be the sender's own, and calls only the member named by
// a room property (the member of the current seat) may send.
struct AppCallPolicy {
    std::set<std::string> masterOnlyCalls;
    std::set<std::string> masterOnlyRoomProps;
    // Call name -> index of the parameter that must hold the sender's member number.
    std::map<std::string, std::size_t> ownMemberCalls;
    std::set<std::string> currentMemberCalls;
    // The room property (32-bit integer) naming the member that may send those calls.
    std::string currentMemberProp;

    bool operator==(const AppCallPolicy&) const = default;
};

// The call policies of every application, looked up by the application id of a
// connection. Applications without a policy are held to the protocol's rules only.
class CallPolicy {
public:
    struct Refusal {
        std::string code;
        std::string message;
    };

    // This game's policy.
    static CallPolicy gameDefault();
    // The settings file (format in docs/call-policy.md); throws std::runtime_error with
    // the reason when the file cannot be read or does not fit the format.
    static CallPolicy load(const std::string& path);
    static CallPolicy parse(std::string_view text);

    // Why `message` from member `sender` of `room` must not be relayed, if it must not.
    // `app` is the connection's application (the part before the game version).
    std::optional<Refusal> refusal(std::string_view app, const Room& room, int sender,
                                   const net::ClientMessage& message) const;

    const AppCallPolicy* forApp(std::string_view app) const;
    bool operator==(const CallPolicy&) const = default;

private:
    std::map<std::string, AppCallPolicy, std::less<>> apps_;
};

}  // namespace ludo::server
