#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludo::server {

// Where clients reach a rooms node.
struct NodeAddress {
    std::string node;
    std::string host;
    std::uint16_t port = 0;
};

// An open room another node holds, as its lobby entry describes it.
struct RemoteRoom {
    NodeAddress node;
    std::string key;  // application, game version and room name, as the lobby keys rooms
    nlohmann::json entry;
};

// An answer from the shared directory; `reached` is false while it cannot be reached, and
// the request that needed it is refused.
template <typename T>
struct Reached {
    bool reached = false;
    T value{};
};

// What the rooms nodes of one cluster share: the nodes alive, the rooms each holds (with
// the lobby entry of each) and the users. The lobby calls it on its own thread; lookups
// answer at once, updates of entries may be sent later, on `tick`.
class ClusterDirectory {
public:
    virtual ~ClusterDirectory() = default;

    // Adds a user with the hash of its token; false when the identifier is taken.
    virtual Reached<bool> addUser(const std::string& user, const std::string& tokenHash) = 0;
    // The token hash of a user, empty when nobody has that identifier.
    virtual Reached<std::string> userTokenHash(const std::string& user) = 0;

    // Takes the room for this node with its entry unless another live node holds it,
    // whose address is then the value.
    virtual Reached<std::optional<NodeAddress>> claimRoom(const std::string& key,
                                                          const nlohmann::json& entry) = 0;
    // The other live node holding the room, if any.
    virtual Reached<std::optional<NodeAddress>> findRoom(const std::string& key) = 0;
    // The rooms of other live nodes whose key starts with the prefix.
    virtual Reached<std::vector<RemoteRoom>> otherRooms(const std::string& keyPrefix) = 0;
    // A room of this node changed or ended.
    virtual void updateRoom(const std::string& key, const nlohmann::json& entry) = 0;
    virtual void removeRoom(const std::string& key) = 0;

    // Keeps this node registered, sends pending updates, reconnects after an outage.
    virtual void tick(double now) = 0;
};

}  // namespace ludo::server
