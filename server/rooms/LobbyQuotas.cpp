/*
 * Keeps running counts per address and per user, and answers whether one more connection, new
 * user, room, property byte or reservation fits the configured limits. The room and reservation
 * checks change nothing, so a caller that goes ahead must report it through roomCreated() or
 * reserved(), and later undo it with the same user, address and amount. Address entries appear on
 * first use and stay until prune() finds them idle. There is no locking here, so callers must take
 * turns.
 */
#include "server/rooms/LobbyQuotas.h"

#include <vector>

namespace ludo::server {

namespace {

constexpr double kMinute = 60;

// Subtracts at most what is there, since an unsigned count would wrap below zero, and erases a key
// that reaches zero so the map holds only users with something to count.
void decrease(std::unordered_map<std::string, std::size_t>& counts, const std::string& key,
              std::size_t by) {
    auto it = counts.find(key);
    if (it == counts.end()) return;
    it->second -= std::min(by, it->second);
    if (it->second == 0) counts.erase(it);
}

std::size_t countOf(const std::unordered_map<std::string, std::size_t>& counts,
                    const std::string& key) {
    auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

std::string LobbyQuotas::addressOf(const std::string& remote) {
    // The last colon splits off the port, so "[::1]:5000" gives "[::1]".
    auto colon = remote.rfind(':');
    return colon == std::string::npos ? remote : remote.substr(0, colon);
}

LobbyQuotas::AddressUse& LobbyQuotas::use(const std::string& address, double now) {
    auto it = addresses_.find(address);
    if (it != addresses_.end()) return it->second;
    const double perMinute = options_.newUsersPerAddressPerMinute;
    return addresses_
        .emplace(address,
                 AddressUse{0, 0, 0, MessageBucket(perMinute / kMinute, perMinute, now), -kMinute})
        .first->second;
}

bool LobbyQuotas::openConnection(const std::string& address) {
    AddressUse& u = use(address, 0);
    ++u.connections;
    return u.connections <= options_.maxConnectionsPerAddress;
}

void LobbyQuotas::closeConnection(const std::string& address) {
    if (auto it = addresses_.find(address); it != addresses_.end() && it->second.connections > 0)
        --it->second.connections;
}

bool LobbyQuotas::allowNewUser(const std::string& address, double now) {
    AddressUse& u = use(address, now);
    if (!u.newUsers.allow(now)) return false;
    // Only a granted user moves this time, so refused attempts don't delay pruning.
    u.lastNewUser = now;
    return true;
}

bool LobbyQuotas::mayCreateRoom(const std::string& user, const std::string& address,
                                std::size_t propsBytes) const {
    if (countOf(roomsByUser_, user) >= options_.maxRoomsPerUser) return false;
    auto it = addresses_.find(address);
    if (it == addresses_.end()) return true;
    return it->second.rooms < options_.maxRoomsPerAddress &&
           it->second.roomBytes + propsBytes <= options_.maxRoomPropsBytesPerAddress;
}

void LobbyQuotas::roomCreated(const std::string& user, const std::string& address,
                              std::size_t propsBytes) {
    ++roomsByUser_[user];
    AddressUse& u = use(address, 0);
    ++u.rooms;
    u.roomBytes += propsBytes;
}

void LobbyQuotas::roomRemoved(const std::string& user, const std::string& address,
                              std::size_t propsBytes) {
    decrease(roomsByUser_, user, 1);
    auto it = addresses_.find(address);
    if (it == addresses_.end()) return;
    it->second.rooms -= std::min<std::size_t>(1, it->second.rooms);
    it->second.roomBytes -= std::min(propsBytes, it->second.roomBytes);
}

bool LobbyQuotas::resizeRoom(const std::string& address, std::size_t oldBytes,
                             std::size_t newBytes) {
    AddressUse& u = use(address, 0);
    // The room's old size is taken out before the new one is added. With 900 bytes held, a limit
    // of 1000 and a room growing from 200, others is 700: 300 fits, 301 is refused. Shrinking
    // passes even above the limit.
    const std::size_t others = u.roomBytes - std::min(oldBytes, u.roomBytes);
    if (newBytes > oldBytes && others + newBytes > options_.maxRoomPropsBytesPerAddress)
        return false;
    u.roomBytes = others + newBytes;
    return true;
}

bool LobbyQuotas::mayReserve(const std::string& user, std::size_t more) const {
    return countOf(reservationsByUser_, user) + more <= options_.maxReservationsPerUser;
}

void LobbyQuotas::reserved(const std::string& user, std::size_t count) {
    // Skipping zero avoids creating an empty entry through operator[].
    if (count) reservationsByUser_[user] += count;
}

void LobbyQuotas::released(const std::string& user, std::size_t count) {
    decrease(reservationsByUser_, user, count);
}

void LobbyQuotas::prune(double now) {
    // Keys are collected first because erasing inside the range-for would invalidate its iterator.
    std::vector<std::string> idle;
    for (const auto& [address, u] : addresses_) {
        // A whole bucket refills within a minute of the last user it gave.
        if (u.connections == 0 && u.rooms == 0 && now - u.lastNewUser >= kMinute)
            idle.push_back(address);
    }
    for (const auto& address : idle) addresses_.erase(address);
}

}  // namespace ludo::server
