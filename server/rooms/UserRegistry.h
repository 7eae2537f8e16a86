#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace ludo::server {

// Users of the rooms: a public short identifier (also the friend code) and a secret token.
// Only a hash of the token is kept; tokens are compared in constant time. With a file the
// users outlive the process (one "user hash" line each, appended as users are created), so
// friend codes stay valid across restarts.
class UserRegistry {
public:
    explicit UserRegistry(std::filesystem::path file = {});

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
    bool verify(const std::string& user, const std::string& token) const;
    // A user created elsewhere, known by its token's hash (hex); false when malformed.
    bool adopt(const std::string& user, const std::string& tokenHash);
    bool exists(const std::string& user) const { return users_.count(user) != 0; }
    std::size_t size() const { return users_.size(); }

    // Eight characters of an alphabet without look-alikes (no 0/O, 1/I/L).
    static std::string randomUserId();

private:
    using Hash = std::array<unsigned char, 32>;
    static Hash hash(const std::string& token);
    static std::string hex(const Hash& hash);
    static std::optional<Hash> parseHex(const std::string& hex);

    std::filesystem::path file_;
    std::unordered_map<std::string, Hash> users_;
};

}  // namespace ludo::server
