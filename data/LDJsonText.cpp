/*
 * Writes JSON strings by hand and checks whether text is valid UTF-8. The two belong together:
 * appendEscaped does no UTF-8 check, so a caller must ask isWellFormed first, as appendString
 * does, and send anything else to the serializer, which puts replacement characters in.
 */
#include "data/LDJsonText.h"

#include <cstring>

#include "engine/JsonRecord.h"

namespace TARN::LUDO {

void LDJsonText::appendEscaped(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    const char* run = text.data();
    const char* const end = text.data() + text.size();
    for (const char* at = run; at != end; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Characters that need no escape go in as whole runs.
        out.append(run, static_cast<std::size_t>(at - run));
        // The next run starts after the escaped character, so that character is not copied a
        // second time by the append that follows.
        run = at + 1;
        out += '\\';
        switch (c) {
            case '"':
            case '\\':
                out += static_cast<char>(c);
                break;
            case '\b':
                out += 'b';
                break;
            case '\f':
                out += 'f';
                break;
            case '\n':
                out += 'n';
                break;
            case '\r':
                out += 'r';
                break;
            case '\t':
                out += 't';
                break;
            default:
                out.append("u00", 3);
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
        }
    }
    out.append(run, static_cast<std::size_t>(end - run));
    out += '"';
}

bool LDJsonText::isWellFormed(const std::string& text) {
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = at + text.size();
    while (at != end) {
        // Eight ASCII bytes at a time.
        if (end - at >= 8) {
            // memcpy reads the word without needing aligned data. The mask tests the top bit of
            // each byte, so byte order does not matter.
            std::uint64_t word;
            std::memcpy(&word, at, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                at += 8;
                continue;
            }
        }
        const unsigned char c = *at;
        if (c < 0x80) {
            ++at;
            continue;
        }
        int more = 0;
        // Bounds for the second byte, narrowed for four lead bytes: 0xe0 and 0xf0 would otherwise
        // allow overlong forms, 0xed surrogates, and 0xf4 values above U+10FFFF.
        unsigned char low = 0x80, high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        } else {
            return false;
        }
        // Must come before at[1] is read. A three-byte lead with two bytes left gives 2 <= 2 and
        // is rejected as cut short.
        if (end - at <= more) return false;
        if (at[1] < low || at[1] > high) return false;
        for (int i = 2; i <= more; ++i)
            if (at[i] < 0x80 || at[i] > 0xbf) return false;
        at += more + 1;
    }
    return true;
}

void LDJsonText::appendString(std::string& out, const std::string& text) {
    if (isWellFormed(text))
        appendEscaped(out, text);
    else
        out += eng::JsonRecord::Json(text).dump(-1, ' ', false,
                                                eng::JsonRecord::Json::error_handler_t::replace);
}

}  // namespace TARN::LUDO
