#include "server/rooms/Room.h"

namespace ludo::server {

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

bool Room::hasMember(const std::string& user) const {
    for (const auto& m : members)
        if (m.user == user) return true;
    return false;
}

int Room::activeCount() const {
    int count = 0;
    for (const auto& m : members) count += m.active ? 1 : 0;
    return count;
}

bool Room::hasPlaceFor(const std::string& user,
                       const std::vector<std::string>& moreExpected) const {
    std::set<std::string> reserved;
    for (const auto& [reservedUser, reservation] : expected) reserved.insert(reservedUser);
    reserved.insert(moreExpected.begin(), moreExpected.end());
    reserved.erase(user);
    for (const auto& m : members) reserved.erase(m.user);
    return members.size() + 1 + reserved.size() <= static_cast<std::size_t>(options.maxPlayers);
}

int Room::lowestActive() const {
    for (const auto& m : members)
        if (m.active) return m.actor;
    return 0;
}

nlohmann::json Room::memberJson(const RoomMember& m) const {
    nlohmann::json out{
        {"actor", m.actor}, {"active", m.active}, {"props", net::propsToJson(m.props)}};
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
