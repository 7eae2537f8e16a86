#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ludo::server {

// Hex text of cryptographically random bytes (identifiers, session tickets).
std::string randomHex(std::size_t bytes);
// Upper-case hex MD5 of a text: the cross-promotion service's request sign (a checksum of
// the request's values, not a secret).
std::string md5UpperHex(std::string_view text);
// Hex SHA-256 of a text: what is stored in place of tickets and device identifiers.
std::string sha256Hex(std::string_view text);
// Hex HMAC-SHA256 of a text under a key: the server's signature on what it hands out.
std::string hmacSha256Hex(std::string_view key, std::string_view text);

}  // namespace ludo::server
