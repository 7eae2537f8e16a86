/*
 * Wraps OpenSSL's random generator and digests, giving each result as hex text through toHex(). An
 * OpenSSL failure throws, so callers never receive an empty or partial digest.
 */
#include "server/backend/Secrets.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cctype>
#include <stdexcept>
#include <vector>

namespace ludo::server {

namespace {

std::string toHex(const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first, so 0x3f becomes "3f".
        text[2 * i] = digits[data[i] >> 4];
        text[2 * i + 1] = digits[data[i] & 0xf];
    }
    return text;
}

}  // namespace

// The text is twice as long as the byte count: randomHex(8) gives 16 characters.
std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> data(bytes);
    if (RAND_bytes(data.data(), static_cast<int>(bytes)) != 1) {
        throw std::runtime_error("no random bytes");
    }
    return toHex(data.data(), bytes);
}

std::string md5UpperHex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("md5 failed");
    std::string hex = toHex(digest, size);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

std::string sha256Hex(std::string_view text) {
    // Every request hashes its ticket; fetching the algorithm once spares OpenSSL's lookup.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!sha256 || EVP_Digest(text.data(), text.size(), digest, &size, sha256, nullptr) != 1) {
        throw std::runtime_error("sha256 failed");
    }
    return toHex(digest, size);
}

std::string hmacSha256Hex(std::string_view key, std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // HMAC returns null on failure. It takes the key length as an int, while the text length stays
    // a size_t.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &size)) {
        throw std::runtime_error("hmac failed");
    }
    return toHex(digest, size);
}

}  // namespace ludo::server
