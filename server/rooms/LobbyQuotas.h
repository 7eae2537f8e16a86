#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "server/rooms/MessageBucket.h"
#include "server/rooms/RoomsOptions.h"

namespace ludo::server {

// What one peer address and one user may hold in the rooms at once: connections, new
// users, rooms with their property bytes, reservations. One host cannot fill the
// server's memory or its users file, however many connections it opens.
class LobbyQuotas {
public:
    explicit LobbyQuotas(const RoomsOptions& options) : options_(options) {}

    // The address part of a "address:port" remote.
    static std::string addressOf(const std::string& remote);

    // Counts the connection; false when the address had its fill before it (the caller
    // closes it, and closeConnection() uncounts it as for any other).
    bool openConnection(const std::string& address);
    void closeConnection(const std::string& address);
    bool allowNewUser(const std::string& address, double now);

    bool mayCreateRoom(const std::string& user, const std::string& address,
                       std::size_t propsBytes) const;
    void roomCreated(const std::string& user, const std::string& address, std::size_t propsBytes);
    void roomRemoved(const std::string& user, const std::string& address, std::size_t propsBytes);
    // A room's properties change size; false (nothing changed) when the address that
    // created the room would go over its bytes.
    bool resizeRoom(const std::string& address, std::size_t oldBytes, std::size_t newBytes);

    bool mayReserve(const std::string& user, std::size_t more) const;
    void reserved(const std::string& user, std::size_t count);
    void released(const std::string& user, std::size_t count);

    // Forgets addresses that hold nothing and whose new-user allowance is whole again.
    void prune(double now);
    std::size_t addressesKnown() const { return addresses_.size(); }

private:
    struct AddressUse {
        std::size_t connections = 0;
        std::size_t rooms = 0;
        std::size_t roomBytes = 0;
        MessageBucket newUsers;
        double lastNewUser;
    };
    AddressUse& use(const std::string& address, double now);

    RoomsOptions options_;
    std::unordered_map<std::string, AddressUse> addresses_;
    std::unordered_map<std::string, std::size_t> roomsByUser_;
    std::unordered_map<std::string, std::size_t> reservationsByUser_;
};

}  // namespace ludo::server
