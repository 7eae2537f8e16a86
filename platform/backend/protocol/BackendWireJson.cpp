/*
 * Converts the wire records to and from JSON. The functions share a namespace with the records,
 * which is how nlohmann's library finds them, also for vectors of records. Writers leave out
 * certain empty or zero fields, and the readers put the same defaults back, so both sides of a
 * record must change together.
 */
#include "platform/backend/protocol/BackendWireJson.h"

#include <nlohmann/json.hpp>

namespace ludo::backend::wire {

void to_json(nlohmann::ordered_json& json, const StatisticValue& value) {
    json = {{"name", value.name}, {"value", value.value}};
}

void to_json(nlohmann::ordered_json& json, const LeaderboardEntry& entry) {
    json = {{"position", entry.position},
            {"playerId", entry.playerId},
            {"displayName", entry.displayName},
            {"avatarUrl", entry.avatarUrl},
            {"value", entry.value}};
}

void to_json(nlohmann::ordered_json& json, const ItemInstance& item) {
    json = {{"instanceId", item.instanceId}, {"itemId", item.itemId}};
    if (!item.tradeId.empty()) json["tradeId"] = item.tradeId;
}

void to_json(nlohmann::ordered_json& json, const TradeInfo& trade) {
    // This assignment replaces the whole value, so the optional keys can only be added after it.
    // Empty lists are still written, as [], because the reader requires both.
    json = {{"tradeId", trade.tradeId},
            {"offeringPlayerId", trade.offeringPlayerId},
            {"status", trade.status},
            {"allowedPlayerIds", trade.allowedPlayerIds},
            {"offeredInstanceIds", trade.offeredInstanceIds},
            {"openedAt", trade.openedAt}};
    if (!trade.acceptedBy.empty()) json["acceptedBy"] = trade.acceptedBy;
    if (trade.closedAt) json["closedAt"] = trade.closedAt;
}

void from_json(const nlohmann::json& json, StatisticValue& value) {
    // The record is built in full before it is assigned, so a missing field or a wrong type throws
    // and leaves the target as it was.
    value = {json.at("name").get<std::string>(), json.at("value").get<StatisticNumber>()};
}

void from_json(const nlohmann::json& json, LeaderboardEntry& entry) {
    // Values are matched to members by position: swapping two of the strings would still compile
    // and mix up the fields.
    entry = {json.at("position").get<std::int64_t>(), json.at("playerId").get<std::string>(),
             json.at("displayName").get<std::string>(), json.at("avatarUrl").get<std::string>(),
             json.at("value").get<StatisticNumber>()};
}

void from_json(const nlohmann::json& json, ItemInstance& item) {
    item = {json.at("instanceId").get<std::string>(), json.at("itemId").get<std::string>(),
            json.value("tradeId", "")};
}

void from_json(const nlohmann::json& json, TradeInfo& trade) {
    // The type of the default decides the type that is read, hence int64_t{0}: a plain 0 would
    // read an int, too narrow for a time such as 4000000000.
    trade = {json.at("tradeId").get<std::string>(),
             json.at("offeringPlayerId").get<std::string>(),
             json.at("status").get<std::string>(),
             json.at("allowedPlayerIds").get<std::vector<std::string>>(),
             json.at("offeredInstanceIds").get<std::vector<std::string>>(),
             json.value("acceptedBy", ""),
             json.value("openedAt", std::int64_t{0}),
             json.value("closedAt", std::int64_t{0})};
}

}  // namespace ludo::backend::wire
