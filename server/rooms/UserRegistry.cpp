#include "server/rooms/UserRegistry.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace ludo::server {
namespace {

void randomBytes(unsigned char* out, int count) {
    if (RAND_bytes(out, count) != 1) throw std::runtime_error("no random bytes");
}

}  // namespace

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
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : raw) {
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 15]);
    }
    users_[user] = hash(token);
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
