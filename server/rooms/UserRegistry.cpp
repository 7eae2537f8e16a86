/*
 * Issues user identifiers with random tokens and checks them later, using a map from user to token
 * hash that a text file can back. The constructor fills the map from the file, create adds to
 * both, adopt adds to the map alone, and verify only reads. The map has no lock of its own, so
 * callers must keep create and adopt from running beside other calls.
 */
#include "server/rooms/UserRegistry.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <fstream>
#include <stdexcept>

#include "server/ServerLog.h"

namespace ludo::server {
namespace {

void randomBytes(unsigned char* out, int count) {
    // Throws rather than go on with a buffer that may not have been filled.
    if (RAND_bytes(out, count) != 1) throw std::runtime_error("no random bytes");
}

constexpr char kHex[] = "0123456789abcdef";

// Lowercase only, which is what hex writes; -1 marks everything else.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

UserRegistry::UserRegistry(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    std::ifstream in(file_);
    std::string user, hashText;
    int bad = 0;
    // A file that does not exist yet reads as empty. When a user appears twice, the later line
    // wins.
    while (in >> user >> hashText) {
        auto h = parseHex(hashText);
        if (h && !user.empty() && user.size() <= 32) {
            users_[user] = *h;
        } else {
            ++bad;
        }
    }
    if (bad) logError("usersFileDamaged", {{"file", file_.string()}, {"skipped", bad}});
    logInfo("usersLoaded", {{"file", file_.string()}, {"users", users_.size()}});
}

std::string UserRegistry::randomUserId() {
    static constexpr char kAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
    static constexpr unsigned kSize = sizeof(kAlphabet) - 1;
    std::string id;
    while (id.size() < 8) {
        unsigned char b;
        randomBytes(&b, 1);
        // Rejection sampling keeps every character equally likely.
        if (b < 256 - 256 % kSize) id.push_back(kAlphabet[b % kSize]);
    }
    return id;
}

std::optional<UserRegistry::Created> UserRegistry::create(const Claim& claim) {
    unsigned char raw[24];
    randomBytes(raw, sizeof raw);
    std::string token;
    for (unsigned char b : raw) {
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 15]);
    }
    // Covers the 48-character hex text, not the 24 raw bytes, because verify hashes the string it
    // is given.
    Hash h = hash(token);
    std::string user;
    for (;;) {
        user = randomUserId();
        if (users_.count(user)) continue;
        // Asked before anything is stored, so giving up leaves map and file unchanged.
        std::optional<bool> free = claim(user, hex(h));
        if (!free) return std::nullopt;
        if (*free) break;
    }
    users_[user] = h;
    if (!file_.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(file_.parent_path(), ignored);
        std::ofstream out(file_, std::ios::app);
        out << user << ' ' << hex(h) << '\n';
        out.flush();
        if (!out) logError("usersFileWrite", {{"file", file_.string()}});
    }
    return Created{user, token};
}

UserRegistry::Created UserRegistry::create() {
    // This claim never answers nullopt, so there is a value to dereference.
    return *create([](const std::string&, const std::string&) { return true; });
}

bool UserRegistry::adopt(const std::string& user, const std::string& tokenHash) {
    auto h = parseHex(tokenHash);
    if (!h || user.empty() || user.size() > 32) return false;
    users_[user] = *h;
    return true;
}

bool UserRegistry::verify(const std::string& user, const std::string& token) const {
    auto it = users_.find(user);
    // Hash even for unknown users so timing does not tell which identifiers exist.
    Hash given = hash(token);
    if (it == users_.end()) return false;
    return CRYPTO_memcmp(given.data(), it->second.data(), given.size()) == 0;
}

std::string UserRegistry::hex(const Hash& hash) {
    std::string out;
    for (unsigned char b : hash) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

std::optional<UserRegistry::Hash> UserRegistry::parseHex(const std::string& hex) {
    Hash h{};
    // 64 characters for 32 bytes; checking first keeps the indexing below in range.
    if (hex.size() != 2 * h.size()) return std::nullopt;
    for (std::size_t i = 0; i < h.size(); ++i) {
        int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        h[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return h;
}

UserRegistry::Hash UserRegistry::hash(const std::string& token) {
    Hash out;
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), out.data());
    return out;
}

}  // namespace ludo::server
