#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ludo::server {

// Hex text of cryptographically random bytes (identifiers, session tickets).
std::string randomHex(std::size_t bytes);
// Hex SHA-256 of a text: what is stored in place of tickets and device identifiers.
std::string sha256Hex(std::string_view text);

}  // namespace ludo::server
