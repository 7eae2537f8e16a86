/*
 * Decides whether a room message of a client may be relayed, from tables kept per application. The
 * tables come from gameDefault or from JSON, where load reads the file, parse walks the
 * applications and appPolicy checks each record; bad input ends in a std::runtime_error, not in a
 * partly filled policy. Afterwards refusal only reads them, together with the room's master and
 * properties, so the caller must keep the room from changing meanwhile.
 */
#include "server/rooms/CallPolicy.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <variant>

#include "server/rooms/Room.h"

namespace ludo::server {

using nlohmann::json;

namespace {

// A missing key gives an empty set, which restricts nothing; a name listed twice counts once.
std::set<std::string> names(const json& record, const char* key) {
    std::set<std::string> out;
    if (!record.contains(key)) return out;
    const json& list = record.at(key);
    if (!list.is_array()) throw std::runtime_error(std::string(key) + " must be a list of names");
    for (const json& name : list) {
        if (!name.is_string() || name.get<std::string>().empty())
            throw std::runtime_error(std::string(key) + " must hold non-empty names");
        out.insert(name.get<std::string>());
    }
    return out;
}

// Each key of the record is optional, and keys not read here are ignored.
AppCallPolicy appPolicy(const std::string& app, const json& record) {
    if (!record.is_object()) throw std::runtime_error("the policy of " + app + " is not an object");
    AppCallPolicy policy;
    policy.masterOnlyCalls = names(record, "masterOnlyCalls");
    policy.masterOnlyRoomProps = names(record, "masterOnlyRoomProps");
    policy.currentMemberCalls = names(record, "currentMemberCalls");
    if (record.contains("ownMemberCalls")) {
        const json& calls = record.at("ownMemberCalls");
        if (!calls.is_object())
            throw std::runtime_error("ownMemberCalls must map call names to parameter indexes");
        for (const auto& [name, index] : calls.items()) {
            // Index 0, the first parameter, is accepted; -1, 1.5 and "0" are not.
            if (!index.is_number_unsigned())
                throw std::runtime_error("ownMemberCalls." + name + " must be a parameter index");
            policy.ownMemberCalls[name] = index.get<std::size_t>();
        }
    }
    if (record.contains("currentMemberProp")) {
        if (!record.at("currentMemberProp").is_string())
            throw std::runtime_error("currentMemberProp must be a property name");
        policy.currentMemberProp = record.at("currentMemberProp").get<std::string>();
    }
    // Without the property there would be no member to compare the sender with. The reverse, a
    // property without calls, is accepted and has no effect.
    if (!policy.currentMemberCalls.empty() && policy.currentMemberProp.empty())
        throw std::runtime_error("currentMemberCalls of " + app + " need a currentMemberProp");
    return policy;
}

// Only a 32-bit integer names a member. Any other type gives nothing, which never equals a sender,
// so the call is refused.
std::optional<std::int32_t> memberNumber(const net::Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
    return std::nullopt;
}

}  // namespace

CallPolicy CallPolicy::gameDefault() {
    // Kept equal to server/rooms/call-policy.json (a test compares them).
    AppCallPolicy ludo;
    ludo.masterOnlyCalls = {"NextTurn_RPC", "RemovePlayer", "RollDiceMaster_RPC"};
    ludo.masterOnlyRoomProps = {
        "KEY_STATE_TABLE",   "KEY_STATE_INDEX", "KEY_STEP_INDEX",     "KEY_PHOTON_TIME_START_TURN",
        "KEY_CURRENT_ACTOR", "KEY_MATCH_OVER",  "KEY_REMOVED_MEMBERS"};
    ludo.ownMemberCalls = {{"Kick_RPC", 0}};
    ludo.currentMemberCalls = {"RollDice_RPC", "RunChess_RPC"};
    ludo.currentMemberProp = "KEY_CURRENT_ACTOR";
    CallPolicy policy;
    policy.apps_.emplace("ludo", std::move(ludo));
    return policy;
}

CallPolicy CallPolicy::parse(std::string_view text) {
    // With exceptions switched off, broken JSON comes back as a discarded value and gets the same
    // error as a wrong shape.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("apps") ||
        !root.at("apps").is_object())
        throw std::runtime_error("a call policy is a JSON object with an \"apps\" object");
    CallPolicy policy;
    for (const auto& [app, record] : root.at("apps").items())
        policy.apps_.emplace(app, appPolicy(app, record));
    return policy;
}

CallPolicy CallPolicy::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    // The path is put before parse's reason, as in "<path>: masterOnlyCalls must be a list of
    // names".
    try {
        return parse(text.str());
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
}

// The pointer refers into apps_ and is good only as long as this policy lives unchanged. The map's
// transparent comparison lets a string_view be looked up without making a string.
const AppCallPolicy* CallPolicy::forApp(std::string_view app) const {
    auto it = apps_.find(app);
    return it == apps_.end() ? nullptr : &it->second;
}

// A call may stand in several lists and must then pass the check of each; the first that fails
// gives the answer. An application without a policy is refused nothing here.
std::optional<CallPolicy::Refusal> CallPolicy::refusal(std::string_view app, const Room& room,
                                                       int sender,
                                                       const net::ClientMessage& message) const {
    const AppCallPolicy* policy = forApp(app);
    if (policy == nullptr) return std::nullopt;
    const bool master = room.master == sender;
    if (message.kind == net::ClientKind::SetRoomProps) {
        if (master) return std::nullopt;
        // One listed property refuses the whole message, so none of its other properties are set
        // either.
        for (const auto& entry : message.props)
            if (policy->masterOnlyRoomProps.count(entry.first))
                return Refusal{"notMaster", "only the master client may set " + entry.first};
        return std::nullopt;
    }
    if (message.kind != net::ClientKind::Rpc) return std::nullopt;
    const std::string& call = message.name;
    if (!master && policy->masterOnlyCalls.count(call))
        return Refusal{"notMaster", "only the master client may send " + call};
    if (auto own = policy->ownMemberCalls.find(call); own != policy->ownMemberCalls.end()) {
        // With Kick_RPC at index 0, sender 3 may send the arguments (3) but not (2) or none at
        // all. An empty optional differs from every number, so a missing or mistyped argument is
        // refused. The master is held to this as well.
        const std::optional<std::int32_t> named = own->second < message.args.size()
                                                      ? memberNumber(message.args[own->second])
                                                      : std::nullopt;
        if (named != sender)
            return Refusal{"notOwnMember", call + " may only name the sender's own member"};
    }
    if (policy->currentMemberCalls.count(call)) {
        auto prop = room.props.find(policy->currentMemberProp);
        // If the property holds 2, only member 2 may send these calls, and the master gets no
        // exception. While the property is unset nobody may.
        const std::optional<std::int32_t> current =
            prop == room.props.end() ? std::nullopt : memberNumber(prop->second);
        if (current != sender)
            return Refusal{"notCurrentMember",
                           "only the member of the current seat may send " + call};
    }
    return std::nullopt;
}

}  // namespace ludo::server
