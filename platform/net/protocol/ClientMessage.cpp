/*
 * Turns one text from a client into a ClientMessage or a reason for refusing it. The text passes a
 * size check, a bracket scan and the JSON parser; then its "t" field is looked up in a table of
 * kinds, and the kind decides which fields are read. A small reader checks the type and limits of
 * each field and keeps the first error. A message is handed out only after its whole body has
 * passed, so callers get no half-filled one.
 */
#include "platform/net/protocol/ClientMessage.h"

#include <array>
#include <utility>

#include "platform/net/protocol/Protocol.h"

namespace ludo::net {
namespace {

using nlohmann::json;
namespace p = protocol;

// Rejects nesting beyond kMaxDepth by scanning brackets outside strings, so the JSON parser
// never sees a pathological document.
bool depthWithinLimit(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so an escaped quote does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > p::kMaxDepth) return false;
        } else if (c == '}' || c == ']') {
            // Openers and closers are not matched; a stray closer may take depth below zero, and
            // the parser then refuses the text.
            --depth;
        }
    }
    return true;
}

// Checked access to one JSON object, which must outlive the reader. A refusal returns false and
// sets error. An absent optional field succeeds and leaves out as it was, so the defaults in
// ClientMessage stay. A field holding null counts as present and fails the type check.
struct Reader {
    const json& object;
    std::string error;

    const json* field(const char* key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    bool fail(std::string why) {
        // Keeps the first reason; the false result lets callers refuse and return in one
        // statement.
        if (error.empty()) error = std::move(why);
        return false;
    }
    // maxLength counts bytes, not characters. Unless allowEmpty is set, an empty text is refused
    // even in an optional field, so a field still empty after success was absent.
    bool text(const char* key, std::string& out, std::size_t maxLength, bool required,
              bool allowEmpty = false) {
        const json* v = field(key);
        if (!v) return required ? fail(std::string("missing ") + key) : true;
        if (!v->is_string()) return fail(std::string(key) + " must be a text");
        const auto& s = v->get_ref<const std::string&>();
        if (s.size() > maxLength) return fail(std::string(key) + " is too long");
        if (s.empty() && !allowEmpty) return fail(std::string(key) + " is empty");
        out = s;
        return true;
    }
    template <typename Int>
    bool integer(const char* key, Int& out, std::int64_t min, std::int64_t max, bool required) {
        const json* v = field(key);
        if (!v) return required ? fail(std::string("missing ") + key) : true;
        if (!v->is_number_integer()) return fail(std::string(key) + " must be an integer");
        // Larger numbers would wrap in the conversion below: 18446744073709551615 would become -1,
        // which the range of ttl accepts. This needs max to be zero or more.
        if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(max))
            return fail(std::string(key) + " is out of range");
        auto i = v->get<std::int64_t>();
        if (i < min || i > max) return fail(std::string(key) + " is out of range");
        out = static_cast<Int>(i);
        return true;
    }
    bool boolean(const char* key, bool& out, bool required) {
        const json* v = field(key);
        if (!v) return required ? fail(std::string("missing ") + key) : true;
        if (!v->is_boolean()) return fail(std::string(key) + " must be a boolean");
        out = v->get<bool>();
        return true;
    }
    // One bad key or value refuses the whole object. An empty object passes; callers that need an
    // entry check for it.
    bool props(const char* key, Props& out, bool required) {
        const json* v = field(key);
        if (!v) return required ? fail(std::string("missing ") + key) : true;
        if (!v->is_object()) return fail(std::string(key) + " must be an object");
        for (const auto& [k, value] : v->items()) {
            if (k.empty() || k.size() > p::kMaxNameLength) return fail("bad property key");
            auto parsed = valueFromJson(value);
            if (!parsed) return fail("bad property value for " + k);
            out.emplace(k, std::move(*parsed));
        }
        return true;
    }
    bool texts(const char* key, std::vector<std::string>& out, std::size_t maxCount,
               std::size_t maxLength) {
        const json* v = field(key);
        if (!v) return true;
        if (!v->is_array()) return fail(std::string(key) + " must be a list");
        if (v->size() > maxCount) return fail(std::string(key) + " is too long");
        for (const auto& item : *v) {
            if (!item.is_string() || item.get_ref<const std::string&>().empty() ||
                item.get_ref<const std::string&>().size() > maxLength)
                return fail(std::string("bad entry in ") + key);
            out.push_back(item.get<std::string>());
        }
        return true;
    }
};

// The size must match the rows: a larger one would leave null names, which parseClientMessage()
// compares as strings. The name also becomes the op of the message.
constexpr std::array<std::pair<const char*, ClientKind>, 15> kKinds{{
    {"hello", ClientKind::Hello},
    {"ping", ClientKind::Ping},
    {"joinLobby", ClientKind::JoinLobby},
    {"joinRandom", ClientKind::JoinRandom},
    {"joinOrCreate", ClientKind::JoinOrCreate},
    {"join", ClientKind::Join},
    {"rejoin", ClientKind::Rejoin},
    {"leave", ClientKind::Leave},
    {"setRoomProps", ClientKind::SetRoomProps},
    {"setPlayerProps", ClientKind::SetPlayerProps},
    {"rpc", ClientKind::Rpc},
    {"setMaster", ClientKind::SetMaster},
    {"setRoomOpen", ClientKind::SetRoomOpen},
    {"kick", ClientKind::Kick},
    {"loadScene", ClientKind::LoadScene},
}};

// The nested object gets a reader of its own, whose error is then copied to r. Of its fields only
// max is required.
bool readOptions(Reader& r, RoomOptions& options) {
    const json* v = r.field("options");
    if (!v) return r.fail("missing options");
    if (!v->is_object()) return r.fail("options must be an object");
    Reader o{*v, {}};
    // The upper limit of ttl is seven days, 604800000 ms, which still fits 32 bits.
    bool ok = o.integer("max", options.maxPlayers, 1, protocol::kMaxPlayers, true) &&
              o.props("props", options.props, false) &&
              o.integer("ttl", options.playerTtlMs, -1, 7 * 24 * 3600 * 1000LL, false) &&
              o.boolean("publishUserIds", options.publishUserIds, false);
    // Without this field the default keys of RoomOptions stay; an empty list replaces them with
    // none.
    if (ok && o.field("lobby")) {
        std::vector<std::string> keys;
        ok = o.texts("lobby", keys, 32, protocol::kMaxNameLength);
        options.lobbyKeys = std::move(keys);
    }
    if (!ok) return r.fail(o.error);
    return true;
}

// Each chain of && reads its fields in order and stops at the first refusal, so the error names
// the first bad one. A new kind needs a case here and a row in kKinds.
bool readBody(Reader& r, ClientMessage& m) {
    switch (m.kind) {
        case ClientKind::Hello:
            // text() refuses a user or token that is present but empty, so the final comparison is
            // about presence: both or neither.
            return r.integer("v", m.version, 0, 1 << 20, true) &&
                   r.text("app", m.app, p::kMaxNameLength, true) &&
                   r.text("version", m.gameVersion, p::kMaxNameLength, true) &&
                   r.text("user", m.user, p::kMaxUserLength, false) &&
                   r.text("token", m.token, p::kMaxTokenLength, false) &&
                   (m.user.empty() == m.token.empty() || r.fail("user and token go together"));
        case ClientKind::Ping:
            return r.integer("id", m.pingId, 0, INT64_MAX, false);
        case ClientKind::JoinLobby:
            return true;
        case ClientKind::JoinRandom:
            return r.props("props", m.props, false) &&
                   r.integer("max", m.maxPlayers, 0, p::kMaxPlayers, false) &&
                   r.boolean("redirected", m.redirected, false);
        case ClientKind::JoinOrCreate:
            return r.text("room", m.room, p::kMaxNameLength, true) && readOptions(r, m.options) &&
                   r.texts("expected", m.expectedUsers, p::kMaxExpectedUsers, p::kMaxUserLength) &&
                   r.boolean("redirected", m.redirected, false);
        case ClientKind::Join:
            return r.text("room", m.room, p::kMaxNameLength, true) &&
                   r.texts("expected", m.expectedUsers, p::kMaxExpectedUsers, p::kMaxUserLength) &&
                   r.boolean("redirected", m.redirected, false);
        case ClientKind::Rejoin:
            return r.text("room", m.room, p::kMaxNameLength, true) &&
                   r.boolean("redirected", m.redirected, false);
        case ClientKind::Leave:
            return r.boolean("inactive", m.flag, false);
        case ClientKind::SetRoomProps:
        case ClientKind::SetPlayerProps:
            // props() accepts an empty object, so an update without entries is refused here.
            return r.props("props", m.props, true) &&
                   (!m.props.empty() || r.fail("props is empty"));
        case ClientKind::Rpc: {
            // Stands when the field is absent. The limit of 8 bytes leaves room for the longest
            // accepted name, "others", with 6.
            std::string target = "all";
            if (!r.text("name", m.name, p::kMaxNameLength, true) ||
                !r.text("target", target, 8, false))
                return false;
            if (target == "all") {
                m.target = RpcTarget::All;
            } else if (target == "others") {
                m.target = RpcTarget::Others;
            } else if (target == "one") {
                m.target = RpcTarget::One;
                // Read for this target alone; with the other two a "to" field is ignored and actor
                // stays 0.
                if (!r.integer("to", m.actor, 1, INT32_MAX, true)) return false;
            } else {
                return r.fail("unknown target");
            }
            const json* args = r.field("args");
            if (!args) return true;
            if (!args->is_array()) return r.fail("args must be a list");
            if (args->size() > p::kMaxRpcArgs) return r.fail("too many args");
            for (const auto& a : *args) {
                auto value = valueFromJson(a);
                if (!value) return r.fail("bad argument");
                m.args.push_back(std::move(*value));
            }
            return true;
        }
        case ClientKind::SetMaster:
        case ClientKind::Kick:
            // Starts at 1, so the default 0 of actor cannot come from a client.
            return r.integer("actor", m.actor, 1, INT32_MAX, true);
        case ClientKind::SetRoomOpen:
            return r.boolean("open", m.flag, true);
        case ClientKind::LoadScene:
            return r.text("scene", m.scene, p::kMaxSceneLength, true);
    }
    return r.fail("unknown kind");
}

}  // namespace

// The checks run from cheap to costly: the size limit bounds the bracket scan, and the scan bounds
// how deep the parser can go. The result holds either a message or an error.
ParseResult parseClientMessage(std::string_view text) {
    ParseResult result;
    if (text.size() > p::kMaxMessageBytes) {
        result.error = "message too large";
        return result;
    }
    if (!depthWithinLimit(text)) {
        result.error = "message nested too deep";
        return result;
    }
    // With exceptions off, a syntax error gives a discarded value; further text after the closing
    // brace counts as one too.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    Reader r{doc, {}};
    std::string kind;
    if (!r.text("t", kind, p::kMaxNameLength, true)) {
        result.error = r.error;
        return result;
    }
    ClientMessage m;
    bool known = false;
    for (const auto& [name, k] : kKinds) {
        if (kind == name) {
            m.kind = k;
            m.op = name;
            known = true;
        }
    }
    if (!known) {
        result.error = "unknown message kind";
        return result;
    }
    if (!readBody(r, m)) {
        result.error = r.error.empty() ? "malformed message" : r.error;
        return result;
    }
    result.message = std::move(m);
    return result;
}

}  // namespace ludo::net
