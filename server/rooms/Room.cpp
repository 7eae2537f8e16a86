/*
 * Answers questions about one room's members, places and properties, and writes its state as JSON.
 * Matching has two forms: lobbyMatches tests the room itself, and entryMatches tests the summary
 * that lobbyEntry made, possibly on another node. Both must treat size and wanted properties
 * alike, but only entryMatches also checks that the room is open and has a free place.
 */
#include "server/rooms/Room.h"

namespace ludo::server {

// The pointer leads into members, so don't keep it across changes to that container.
RoomMember* Room::member(int actor) {
    for (auto& m : members)
        if (m.actor == actor) return &m;
    return nullptr;
}

RoomMember* Room::memberByUser(const std::string& user) {
    for (auto& m : members)
        if (m.user == user) return &m;
    return nullptr;
}

// Inactive members are left out here but still take up a place in hasPlaceFor and freePlaces.
int Room::activeCount() const {
    int count = 0;
    for (const auto& m : members) count += m.active ? 1 : 0;
    return count;
}

bool Room::hasPlaceFor(const std::string& user,
                       const std::vector<std::string>& moreExpected) const {
    // The set merges users expected twice, and the erasures keep the joiner and present members
    // from being counted again. With 4 places, 2 members and 1 other reservation, 2 + 1 + 1 fits;
    // a second reservation makes 5 and fails.
    std::set<std::string> reserved = expected;
    reserved.insert(moreExpected.begin(), moreExpected.end());
    reserved.erase(user);
    for (const auto& m : members) reserved.erase(m.user);
    return members.size() + 1 + reserved.size() <= static_cast<std::size_t>(options.maxPlayers);
}

// Returns the first active member, which is the lowest number only while members is sorted by
// actor. 0 means nobody is active.
int Room::lowestActive() const {
    for (const auto& m : members)
        if (m.active) return m.actor;
    return 0;
}

bool Room::lobbyMatches(const net::Props& wanted, int maxPlayers) const {
    if (maxPlayers != 0 && maxPlayers != options.maxPlayers) return false;
    for (const auto& [key, value] : wanted) {
        // A property not listed for the lobby never matches, even when the room holds the wanted
        // value.
        if (!lobbyKeys.count(key)) return false;
        auto it = props.find(key);
        if (it == props.end() || it->second != value) return false;
    }
    return true;
}

int Room::freePlaces() const {
    std::set<std::string> reserved = expected;
    for (const auto& m : members) reserved.erase(m.user);
    return options.maxPlayers - static_cast<int>(members.size() + reserved.size());
}

nlohmann::json Room::lobbyEntry() const {
    net::Props lobby;
    for (const auto& key : lobbyKeys)
        if (auto it = props.find(key); it != props.end()) lobby.insert(*it);
    // entryMatches and the Redis directory read these fields by name, so renaming one makes them
    // fall back to defaults that reject the room.
    return {{"max", options.maxPlayers},
            {"members", members.size()},
            {"free", freePlaces()},
            {"open", open},
            {"lobby", net::propsToJson(lobby)},
            {"since", createdMs}};
}

bool Room::entryMatches(const nlohmann::json& entry, const net::Props& wanted, int maxPlayers) {
    if (!entry.is_object() || !entry.value("open", false) || entry.value("free", 0) <= 0)
        return false;
    if (maxPlayers != 0 && maxPlayers != entry.value("max", 0)) return false;
    // A missing lobby object counts as no properties, which still matches an empty request; one
    // that can't be decoded matches nothing.
    auto lobby = net::propsFromJson(entry.value("lobby", nlohmann::json::object()));
    if (!lobby) return false;
    for (const auto& [key, value] : wanted) {
        auto it = lobby->find(key);
        if (it == lobby->end() || it->second != value) return false;
    }
    return true;
}

nlohmann::json Room::memberJson(const RoomMember& m) const {
    nlohmann::json out{
        {"actor", m.actor}, {"active", m.active}, {"props", net::propsToJson(m.props)}};
    // Without this option the key is absent, not empty.
    if (options.publishUserIds) out["user"] = m.user;
    return out;
}

nlohmann::json Room::stateJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& m : members) list.push_back(memberJson(m));
    return {{"name", name},
            {"max", options.maxPlayers},
            {"open", open},
            {"ttl", options.playerTtlMs},
            {"publishUserIds", options.publishUserIds},
            {"props", net::propsToJson(props)},
            {"master", master},
            {"scene", scene},
            {"members", std::move(list)}};
}

}  // namespace ludo::server
