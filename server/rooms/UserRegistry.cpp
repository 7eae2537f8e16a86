#include "server/rooms/UserRegistry.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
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

UserRegistry::UserRegistry(std::filesystem::path file, int expiryDays) : file_(std::move(file)) {
    if (file_.empty()) return;
    std::ifstream in(file_);
    std::string line;
    int bad = 0;
    const std::int64_t now = today();
    while (std::getline(in, line)) {
        ++lines_;
        std::istringstream fields(line);
        std::string user, hashText;
        std::int64_t day = now;  // lines written before days were kept count as seen now
        fields >> user >> hashText;
        if (!fields.eof()) fields >> day;
        auto h = parseHex(hashText);
        if (fields.fail() || !h || user.empty() || user.size() > 32) {
            ++bad;
            continue;
        }
        auto& known = users_[user];
        known.hash = *h;
        known.lastSeenDay = std::max(known.lastSeenDay, day);
    }
    in.close();
    std::size_t expired = std::erase_if(
        users_, [&](const auto& entry) { return now - entry.second.lastSeenDay > expiryDays; });
    if (bad) logError("usersFileDamaged", {{"file", file_.string()}, {"skipped", bad}});
    if (lines_ > users_.size()) rewrite();
    logInfo("usersLoaded",
            {{"file", file_.string()}, {"users", users_.size()}, {"expired", expired}});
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
    Hash h = hash(token);
    std::string user;
    for (;;) {
        user = randomUserId();
        if (users_.count(user)) continue;
        std::optional<bool> free = claim(user, hex(h));
        if (!free) return std::nullopt;
        if (*free) break;
    }
    const Known& known = users_[user] = Known{h, today()};
    append(user, known);
    return Created{user, token};
}

UserRegistry::Created UserRegistry::create() {
    return *create([](const std::string&, const std::string&) { return true; });
}

bool UserRegistry::adopt(const std::string& user, const std::string& tokenHash) {
    auto h = parseHex(tokenHash);
    if (!h || user.empty() || user.size() > 32) return false;
    users_[user] = Known{*h, today()};
    return true;
}

bool UserRegistry::verify(const std::string& user, const std::string& token) {
    auto it = users_.find(user);
    // Hash even for unknown users so timing does not tell which identifiers exist.
    Hash given = hash(token);
    if (it == users_.end()) return false;
    if (CRYPTO_memcmp(given.data(), it->second.hash.data(), given.size()) != 0) return false;
    if (std::int64_t day = today(); it->second.lastSeenDay < day) {
        it->second.lastSeenDay = day;
        append(user, it->second);
    }
    return true;
}

std::int64_t UserRegistry::today() {
    using namespace std::chrono;
    return duration_cast<days>(system_clock::now().time_since_epoch()).count();
}

void UserRegistry::append(const std::string& user, const Known& known) {
    if (file_.empty()) return;
    if (lines_ >= 2 * users_.size() + 1024) {
        rewrite();
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    std::ofstream out(file_, std::ios::app);
    out << user << ' ' << hex(known.hash) << ' ' << known.lastSeenDay << '\n';
    out.flush();
    if (!out) logError("usersFileWrite", {{"file", file_.string()}});
    ++lines_;
}

void UserRegistry::rewrite() {
    // Written aside and renamed over the old file, so a crash leaves one or the other.
    std::filesystem::path fresh = file_;
    fresh += ".new";
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    {
        std::ofstream out(fresh, std::ios::trunc);
        for (const auto& [user, known] : users_)
            out << user << ' ' << hex(known.hash) << ' ' << known.lastSeenDay << '\n';
        out.flush();
        if (!out) {
            logError("usersFileWrite", {{"file", fresh.string()}});
            return;
        }
    }
    std::filesystem::rename(fresh, file_, error);
    if (error) {
        logError("usersFileWrite", {{"file", file_.string()}, {"error", error.message()}});
        return;
    }
    lines_ = users_.size();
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
