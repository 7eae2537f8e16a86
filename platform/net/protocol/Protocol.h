#pragma once

#include <cstddef>
#include <cstdint>

namespace ludo::net::protocol {

// Bumped on any change a peer of the other version would misread; docs/protocol.md.
inline constexpr int kVersion = 2;

inline constexpr std::size_t kMaxMessageBytes = 16 * 1024;
inline constexpr std::size_t kMaxNameLength = 64;  // rooms, keys, remote calls, app, version
inline constexpr std::size_t kMaxSceneLength = 128;
inline constexpr std::size_t kMaxUserLength = 32;
inline constexpr std::size_t kMaxTokenLength = 128;
inline constexpr std::size_t kMaxExpectedUsers = 16;
inline constexpr std::size_t kMaxRpcArgs = 32;
inline constexpr int kMaxPlayers = 16;
// JSON nesting deeper than any valid message is refused before it is parsed.
inline constexpr int kMaxDepth = 6;

}  // namespace ludo::net::protocol
