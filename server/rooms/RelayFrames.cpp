/*
 * Writes relay frames as JSON text by appending to one string. rpcFrame and propsFrame supply the
 * fixed keys and punctuation, appendValue wraps each value in an object naming its type, and
 * appendJsonText does the quoting for names, keys and text values. Key order and escapes are part
 * of the result, so a new field has to go in at its sorted place.
 */
#include "server/rooms/RelayFrames.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace ludo::server {

namespace {

void appendInteger(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars can't run out of
    // room and its error code is not checked.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

void appendJsonText(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Runs of bytes that need no escape are copied whole.
    auto plain = [](char c) {
        // Without the cast, bytes of multi-byte UTF-8 characters would be negative where char is
        // signed, and would be escaped as control characters.
        return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\';
    };
    for (std::size_t i = 0; i < text.size();) {
        std::size_t run = i;
        while (run < text.size() && plain(text[run])) ++run;
        out.append(text, i, run - i);
        // Text that ends in a plain run has no byte left to escape.
        if (run == text.size()) break;
        const char c = text[run];
        i = run + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:  // the other control characters
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
        }
    }
    out += '"';
}

// The one-letter key keeps types apart that JSON would merge: 5 is {"i":5} as a 32-bit integer and
// {"l":5} as a 64-bit one.
void appendValue(std::string& out, const net::Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                out += v ? R"({"b":true})" : R"({"b":false})";
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                out += R"({"i":)";
                appendInteger(out, v);
                out += '}';
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                out += R"({"l":)";
                appendInteger(out, v);
                out += '}';
            } else if constexpr (std::is_same_v<T, double>) {
                // The JSON library's shortest form, which always reads back as a double.
                out += R"({"d":)";
                // 2.0 is written as 2.0, not 2. The library writes null for NaN and infinities.
                out += nlohmann::json(v).dump();
                out += '}';
            } else {
                // Takes every remaining alternative, so a type added to Value needs its own branch
                // unless it converts to text.
                out += R"({"s":)";
                appendJsonText(out, v);
                out += '}';
            }
        },
        value);
}

// Keys in the order the JSON library writes objects: sorted.
std::string rpcFrame(int from, std::int64_t timeMs, std::string_view name,
                     const std::vector<net::Value>& args) {
    // One argument 5 from actor 2 gives
    // {"args":[{"i":5}],"from":2,"name":"hit","t":"rpc","time":10}.
    std::string out = R"({"args":[)";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ',';
        appendValue(out, args[i]);
    }
    out += R"(],"from":)";
    appendInteger(out, from);
    out += R"(,"name":)";
    appendJsonText(out, name);
    out += R"(,"t":"rpc","time":)";
    appendInteger(out, timeMs);
    out += '}';
    return out;
}

// Properties follow the iteration order of props, and an empty set still gives "props":{}.
std::string propsFrame(std::string_view kind, int actor, const net::Props& props) {
    std::string out = R"({"actor":)";
    appendInteger(out, actor);
    out += R"(,"props":{)";
    bool first = true;
    for (const auto& [key, value] : props) {
        if (!first) out += ',';
        first = false;
        appendJsonText(out, key);
        out += ':';
        appendValue(out, value);
    }
    out += R"(},"t":)";
    appendJsonText(out, kind);
    out += '}';
    return out;
}

}  // namespace ludo::server
