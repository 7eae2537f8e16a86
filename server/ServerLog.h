#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace ludo::server {

// One JSON object per line on standard output: {"ts":..., "level":..., "event":..., ...}.
// Tests read the "listening" line to learn an ephemeral port. Never pass secrets here.
void logEvent(std::string_view level, std::string_view event, nlohmann::ordered_json fields = {});

inline void logInfo(std::string_view event, nlohmann::ordered_json fields = {}) {
    logEvent("info", event, std::move(fields));
}
inline void logError(std::string_view event, nlohmann::ordered_json fields = {}) {
    logEvent("error", event, std::move(fields));
}

}  // namespace ludo::server
