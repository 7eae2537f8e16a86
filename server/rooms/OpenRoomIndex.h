#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/protocol/Value.h"

namespace ludo::server {

// The rooms a random joiner may be matched with, by application, size and lobby-visible
// properties. A match intersects the posting sets of the wanted terms, walking the
// smallest, so its cost follows the rooms that fit, not the rooms there are.
class OpenRoomIndex {
public:
    // Adds a room or replaces what was known of it.
    void put(const std::string& room, const std::string& app, int maxPlayers,
             const net::Props& lobbyProps);
    void remove(const std::string& room);
    // The first-indexed room of `app` that holds every wanted property (and `maxPlayers`
    // places unless 0) and that `accept` takes.
    std::optional<std::string> find(const std::string& app, const net::Props& wanted,
                                    int maxPlayers,
                                    const std::function<bool(const std::string&)>& accept) const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t order;
        std::vector<std::string> terms;
    };
    static std::string term(const std::string& app, const std::string& key, const net::Value& v);

    std::uint64_t nextOrder_ = 0;
    std::unordered_map<std::string, Entry> entries_;                     // by room
    std::unordered_map<std::string, std::set<std::uint64_t>> postings_;  // by term
    std::map<std::uint64_t, std::string> rooms_;                         // by order
};

}  // namespace ludo::server
