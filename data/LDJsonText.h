#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TARN::LUDO {

// JSON text exactly as the serializer writes it, for the records a match writes every
// second (snapshot, token and seat texts), which are written by hand for speed.
class LDJsonText {
public:
    // The serializer's escaping of a JSON string, for ASCII text: quote and backslash
    // escaped, the usual short forms for control characters and \u00xx for the others.
    static void appendEscaped(std::string& out, const std::string& text);
    // Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF): the
    // serializer writes such text as it stands and replaces anything else.
    static bool isWellFormed(const std::string& text);
    // A string member's value: escaped when well-formed, through the serializer otherwise.
    static void appendString(std::string& out, const std::string& text);

    static void appendNumber(std::string& out, std::int64_t value) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    }
    static const char* boolText(bool value) { return value ? "true" : "false"; }

    // The whole text as a decimal number; empty when anything else is in it.
    template <class T>
    static std::optional<T> parseDecimal(std::string_view text) {
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size() || text.empty())
            return std::nullopt;
        return value;
    }
};

}  // namespace TARN::LUDO
