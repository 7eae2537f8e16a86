#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/backend/protocol/BackendWire.h"

namespace ludo::backend::wire {

// JSON forms of the wire records: the server writes ordered JSON (stable field order),
// the client reads plain JSON. Readers throw nlohmann's exceptions on a missing field.
void to_json(nlohmann::ordered_json& json, const StatisticValue& value);
void to_json(nlohmann::ordered_json& json, const LeaderboardEntry& entry);
void to_json(nlohmann::ordered_json& json, const ItemInstance& item);
void to_json(nlohmann::ordered_json& json, const TradeInfo& trade);

void from_json(const nlohmann::json& json, StatisticValue& value);
void from_json(const nlohmann::json& json, LeaderboardEntry& entry);
void from_json(const nlohmann::json& json, ItemInstance& item);
void from_json(const nlohmann::json& json, TradeInfo& trade);

}  // namespace ludo::backend::wire
