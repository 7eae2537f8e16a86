#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/net/protocol/RoomOptions.h"
#include "platform/net/protocol/Value.h"

namespace ludo::server {

struct RoomMember {
    int actor = 0;
    std::string user;
    net::Props props;
    bool active = true;
    std::uint64_t conn = 0;  // 0 while inactive
    double inactiveSince = 0;
};

// A place kept for a user the joiner `by` expects, until `until` (seconds).
struct Reservation {
    std::string by;
    double until = 0;
};

// One room's state; the lobby applies the rules, the room answers questions about itself.
struct Room {
    std::string name;
    std::string app;  // application and game version: rooms of other versions never match
    net::RoomOptions options;
    std::set<std::string> lobbyKeys;
    net::Props props;
    bool open = true;
    std::string creator;  // user, and address below, whose quotas the room counts in
    std::string creatorAddress;
    std::size_t propsBytes = 0;
    std::map<std::string, Reservation> expected;  // by reserved user
    std::set<std::string> closedOut;  // users the master client kicked: never let back in
    std::vector<RoomMember> members;  // ascending member numbers
    int nextActor = 1;
    int master = 0;  // 0 when nobody is active
    std::string scene;
    double emptySince = -1;
    std::int64_t createdMs = 0;  // wall clock, comparable between nodes
    // Remote calls relayed side by side take turns per room, so every member receives the
    // room's frames in one order.
    std::mutex relayTurn;

    RoomMember* member(int actor);
    RoomMember* memberByUser(const std::string& user);
    bool hasMember(const std::string& user) const;
    int activeCount() const;
    // Whether `user` may take a place, counting reservations of other expected users
    // (including `moreExpected`, which the join would add).
    bool hasPlaceFor(const std::string& user, const std::vector<std::string>& moreExpected) const;
    int lowestActive() const;
    // Free places, not counting reservations of expected users who are not members yet.
    int freePlaces() const;

    // What other nodes' matchmaking sees of this room, and whether such an entry matches.
    nlohmann::json lobbyEntry() const;
    static bool entryMatches(const nlohmann::json& entry, const net::Props& wanted, int maxPlayers);

    nlohmann::json memberJson(const RoomMember& member) const;
    nlohmann::json stateJson() const;
};

}  // namespace ludo::server
