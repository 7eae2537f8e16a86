#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TARN::UTILS {

// The scrambler of the protected bundles: names by a key text, contents by the content
// key. Scrambling is its own inverse, so the same operations protect and read back.
class Encrypt {
public:
    // The content key: the data key text as UTF-16 little-endian bytes, no byte-order mark.
    static std::vector<std::uint8_t> KeyDecryptFile;
    // Set the same way from the second text; nothing reads it.
    static std::vector<std::uint8_t> KeyDecryptMiniFile;

    static void Initialize(std::string_view dataKey, std::string_view miniKey);
    // A key text as the content scrambling uses it: UTF-16 little-endian bytes.
    static std::vector<std::uint8_t> KeyBytes(std::string_view text);
    // Each UTF-16 unit of the name XOR the key's unit at the same position (the key
    // repeating), as lower-case hexadecimal of at least two digits; empty for an empty
    // name or an empty key.
    static std::string EncryptName(std::string_view key, std::string_view name);
    // The unscrambled bytes of a whole file; nothing when it cannot be read.
    static std::optional<std::string> DecryptFile(const std::filesystem::path& path);
    // The content scrambling in place with the content key (see the source for the rule).
    static void DecryptBytes(std::string& data);
    static void DecryptBytes(std::string& data, const std::vector<std::uint8_t>& key);

    // UTF-8 to UTF-16 code units, the units names and key lengths are counted in; a
    // malformed sequence becomes U+FFFD.
    static std::u16string Utf16(std::string_view text);
};

}  // namespace TARN::UTILS
