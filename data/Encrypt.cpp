/*
 * Scrambles names and file contents by XOR with a key. Key texts first become UTF-16 units:
 * Initialize keeps the content key as bytes, two per unit, in a static member, while EncryptName
 * works on whole units and takes its key as an argument. DecryptFile reads a file whole and passes
 * it through DecryptBytes with the stored key, so Initialize has to run first; with an empty key
 * the bytes come back unchanged.
 */
#include "data/Encrypt.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace TARN::UTILS {

std::vector<std::uint8_t> Encrypt::KeyDecryptFile;
std::vector<std::uint8_t> Encrypt::KeyDecryptMiniFile;

std::vector<std::uint8_t> Encrypt::KeyBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : Utf16(text)) {
        // Low byte first: the unit 0x0041 becomes 41, then 00.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xff));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

void Encrypt::Initialize(std::string_view dataKey, std::string_view miniKey) {
    KeyDecryptFile = KeyBytes(dataKey);
    KeyDecryptMiniFile = KeyBytes(miniKey);
}

std::string Encrypt::EncryptName(std::string_view key, std::string_view name) {
    const std::u16string n = Utf16(name);
    const std::u16string k = Utf16(key);
    // i % k.size() below would divide by zero.
    if (k.empty()) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(n.size() * 2);
    for (std::size_t i = 0; i < n.size(); ++i) {
        const unsigned unit = static_cast<unsigned>(n[i] ^ k[i % k.size()]);
        // At least two digits; a unit above 0xff takes as many as it needs.
        const int digits = unit > 0xfff ? 4 : unit > 0xff ? 3 : 2;
        for (int d = digits - 1; d >= 0; --d) out.push_back(kHex[(unit >> (4 * d)) & 0xf]);
    }
    return out;
}

std::optional<std::string> Encrypt::DecryptFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    DecryptBytes(data);
    return data;
}

void Encrypt::DecryptBytes(std::string& data) {
    DecryptBytes(data, KeyDecryptFile);
}

// The whole head (as long as the key) is XORed with the key; after it only the positions
// of a stride that grows and shrinks with the position, the rest stays as it is.
void Encrypt::DecryptBytes(std::string& data, const std::vector<std::uint8_t>& key) {
    const std::size_t n = data.size();
    const std::size_t k = key.size();
    if (k == 0) return;
    const std::size_t head = std::min(n, k);
    for (std::size_t i = 0; i < head; ++i) data[i] = static_cast<char>(data[i] ^ key[i]);
    std::size_t b = head;
    // The stride depends on length and position, not on the data, so a second run visits the same
    // bytes. With n = 100 and k = 10, b goes 10, 13, 19 while c goes 2, 5, 9.
    std::size_t c = n % 7;
    while (b < n) {
        data[b] = static_cast<char>(data[b] ^ key[b % k]);
        c = c % 15;
        // The + 1 keeps b moving when c is 0.
        b = b + c + 1;
        c = c + (b % 5);
    }
}

// UTF-8 to UTF-16 code units, the units key lengths are counted in; a malformed sequence
// becomes U+FFFD.
std::u16string Encrypt::Utf16(std::string_view text) {
    // Smallest code point for each count of continuation bytes; anything lower is an overlong
    // form, such as C0 80.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = lead;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        }
        bool valid = lead < 0x80 || extra > 0;
        // A sequence cut off by the end of the text fails here, before its bytes are read.
        valid = valid && i + extra < text.size();
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        valid = valid && cp >= kSmallest[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (!valid) {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so the rest of a broken sequence is judged afresh.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Surrogate pair: U+1F600 leaves 0xF600, which gives D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += extra + 1;
    }
    return out;
}

}  // namespace TARN::UTILS
