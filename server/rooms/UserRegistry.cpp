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
    if (RAND_bytes(out, count) != 1) throw std::runtime_error("no random bytes");
}

constexpr char kHex[] = "0123456789abcdef";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

UserRegistry::UserRegistry(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    std::ifstream in(file_);
    std::string user, hex;
    int bad = 0;
    while (in >> user >> hex) {
        Hash h{};
        bool ok = hex.size() == 2 * h.size() && !user.empty() && user.size() <= 32;
        for (std::size_t i = 0; ok && i < h.size(); ++i) {
            int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
            ok = hi >= 0 && lo >= 0;
            h[i] = static_cast<unsigned char>(hi * 16 + lo);
        }
        if (ok) {
            users_[user] = h;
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

UserRegistry::Created UserRegistry::create() {
    std::string user;
    do {
        user = randomUserId();
    } while (users_.count(user));
    unsigned char raw[24];
    randomBytes(raw, sizeof raw);
    std::string token;
    for (unsigned char b : raw) {
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 15]);
    }
    Hash h = hash(token);
    users_[user] = h;
    if (!file_.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(file_.parent_path(), ignored);
        std::ofstream out(file_, std::ios::app);
        out << user << ' ';
        for (unsigned char b : h) out << kHex[b >> 4] << kHex[b & 15];
        out << '\n';
        out.flush();
        if (!out) logError("usersFileWrite", {{"file", file_.string()}});
    }
    return {user, token};
}

bool UserRegistry::verify(const std::string& user, const std::string& token) const {
    auto it = users_.find(user);
    // Hash even for unknown users so timing does not tell which identifiers exist.
    Hash given = hash(token);
    if (it == users_.end()) return false;
    return CRYPTO_memcmp(given.data(), it->second.data(), given.size()) == 0;
}

UserRegistry::Hash UserRegistry::hash(const std::string& token) {
    Hash out;
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), out.data());
    return out;
}

}  // namespace ludo::server
