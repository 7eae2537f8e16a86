#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace ludo::server {

// Users of the rooms: a public short identifier (also the friend code) and a secret token.
// Only a hash of the token is kept; tokens are compared in constant time. With a file the
// users outlive the process (one "user hash day" line each, appended as users are created
// and at most once a day as they come back), so friend codes stay valid across restarts.
// A user not seen for `expiryDays` is forgotten, and the file is rewritten without the
// forgotten users and the older lines once they outnumber the users kept.
class UserRegistry {
public:
    explicit UserRegistry(std::filesystem::path file = {}, int expiryDays = 365);

    struct Created {
        std::string user;
        std::string token;
    };

    // `claim` is asked whether an identifier is free elsewhere too (with the token's hash):
    // false tries another, nullopt gives up (nobody to ask) and creates nothing.
    using Claim =
        std::function<std::optional<bool>(const std::string& user, const std::string& tokenHash)>;
    std::optional<Created> create(const Claim& claim);
    Created create();
    // Whether the token is the user's; a known user is also marked as seen today.
    bool verify(const std::string& user, const std::string& token);
    // A user created elsewhere, known by its token's hash (hex); false when malformed.
    bool adopt(const std::string& user, const std::string& tokenHash);
    bool exists(const std::string& user) const { return users_.count(user) != 0; }
    std::size_t size() const { return users_.size(); }

    // Eight characters of an alphabet without look-alikes (no 0/O, 1/I/L).
    static std::string randomUserId();
    // Days since 1970-01-01 by the wall clock.
    static std::int64_t today();

private:
    using Hash = std::array<unsigned char, 32>;
    struct Known {
        Hash hash{};
        std::int64_t lastSeenDay = 0;
    };
    static Hash hash(const std::string& token);
    void append(const std::string& user, const Known& known);
    void rewrite();
    static std::string hex(const Hash& hash);
    static std::optional<Hash> parseHex(const std::string& hex);

    std::filesystem::path file_;
    std::unordered_map<std::string, Known> users_;
    std::size_t lines_ = 0;  // in the file
};

}  // namespace ludo::server
