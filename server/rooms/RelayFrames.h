#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/protocol/Value.h"

namespace ludo::server {

// The frames every member of a room receives, written straight from the validated values
// into the bytes the JSON library would write, without building a document first. Texts
// must be valid UTF-8, as everything the message parser accepted is.
std::string rpcFrame(int from, std::int64_t timeMs, std::string_view name,
                     const std::vector<net::Value>& args);
// "roomProps" or "playerProps" with the changed properties.
std::string propsFrame(std::string_view kind, int actor, const net::Props& props);

void appendJsonText(std::string& out, std::string_view text);
void appendValue(std::string& out, const net::Value& value);

}  // namespace ludo::server
