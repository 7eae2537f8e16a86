/*
 * Inverted index from terms to rooms. Each room gets an order number, and each of its terms leads
 * to the sorted set of numbers of the rooms that share it. put and remove change the three maps
 * together, so a number met in a posting set can be looked up as a room. find builds its terms
 * with the same helpers as put, which is what makes the two sides meet.
 */
#include "server/rooms/OpenRoomIndex.h"

namespace ludo::server {

namespace {

// Terms never collide: names are written as JSON strings, which hold no raw control
// character, and control characters separate the parts.
std::string quoted(const std::string& text) {
    // Invalid UTF-8 becomes a replacement character; with the default handler dump would throw.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
std::string appTerm(const std::string& app) {
    return quoted(app) + '\x1d';
}
std::string sizeTerm(const std::string& app, int maxPlayers) {
    return quoted(app) + '\x1e' + std::to_string(maxPlayers);
}

}  // namespace

std::string OpenRoomIndex::term(const std::string& app, const std::string& key,
                                const net::Value& value) {
    return quoted(app) + '\x1f' + quoted(key) + '=' +
           net::valueToJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void OpenRoomIndex::put(const std::string& room, const std::string& app, int maxPlayers,
                        const net::Props& lobbyProps) {
    // A room keeps its place in the order when what is known of it changes.
    auto known = entries_.find(room);
    // Must be read before remove drops the entry that holds it.
    std::uint64_t order = known != entries_.end() ? known->second.order : nextOrder_++;
    remove(room);
    Entry entry{order, {appTerm(app), sizeTerm(app, maxPlayers)}};
    for (const auto& [key, value] : lobbyProps) entry.terms.push_back(term(app, key, value));
    for (const auto& t : entry.terms) postings_[t].insert(entry.order);
    rooms_.emplace(entry.order, room);
    entries_.emplace(room, std::move(entry));
}

void OpenRoomIndex::remove(const std::string& room) {
    auto it = entries_.find(room);
    if (it == entries_.end()) return;
    for (const auto& t : it->second.terms) {
        auto posting = postings_.find(t);
        posting->second.erase(it->second.order);
        // Dropping emptied sets lets find take a missing term as proof that no room fits.
        if (posting->second.empty()) postings_.erase(posting);
    }
    rooms_.erase(it->second.order);
    entries_.erase(it);
}

std::optional<std::string> OpenRoomIndex::find(
    const std::string& app, const net::Props& wanted, int maxPlayers,
    const std::function<bool(const std::string&)>& accept) const {
    std::vector<const std::set<std::uint64_t>*> sets;
    // The size term already contains the application, so it replaces the plain one.
    std::vector<std::string> terms{maxPlayers != 0 ? sizeTerm(app, maxPlayers) : appTerm(app)};
    for (const auto& [key, value] : wanted) terms.push_back(term(app, key, value));
    for (const auto& t : terms) {
        auto posting = postings_.find(t);
        if (posting == postings_.end()) return std::nullopt;
        sets.push_back(&posting->second);
    }
    std::size_t smallest = 0;
    for (std::size_t i = 1; i < sets.size(); ++i)
        if (sets[i]->size() < sets[smallest]->size()) smallest = i;
    // Numbers come in ascending order, so the earliest room wins. With sets of 5, 2 and 9 rooms at
    // most 2 numbers are tested.
    for (std::uint64_t order : *sets[smallest]) {
        bool inAll = true;
        for (std::size_t i = 0; i < sets.size() && inAll; ++i)
            inAll = i == smallest || sets[i]->count(order) != 0;
        if (!inAll) continue;
        const std::string& room = rooms_.at(order);
        // accept must not call put or remove, as the loop is walking a live posting set.
        if (accept(room)) return room;
    }
    return std::nullopt;
}

}  // namespace ludo::server
