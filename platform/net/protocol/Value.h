#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace ludo::net {

// One property value or remote-call parameter. The kinds stay distinct on the wire, so a
// 32-bit integer sent is a 32-bit integer received.
using Value = std::variant<bool, std::int32_t, std::int64_t, double, std::string>;

// Custom properties of a room or a member, by key.
using Props = std::map<std::string, Value>;

// {"b":true} {"i":7} {"l":7} {"d":0.5} {"s":"text"}
nlohmann::json valueToJson(const Value& value);
// Empty when the JSON is not exactly one tagged value of a known kind (and finite).
std::optional<Value> valueFromJson(const nlohmann::json& json);

nlohmann::json propsToJson(const Props& props);
std::optional<Props> propsFromJson(const nlohmann::json& json);

// Bytes a value occupies for the property size limits: keys plus payloads.
std::size_t valueSize(const Value& value);

}  // namespace ludo::net
