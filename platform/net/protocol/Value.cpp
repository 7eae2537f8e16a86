/*
 * Turns property values and property maps into tagged JSON and back, so that a value's exact kind
 * survives the trip. Writing picks a one-letter tag from the type held. Reading trusts neither tag
 * nor payload: the two must agree, or the result is empty. Maps are built from the single-value
 * conversions, and one bad entry refuses the whole map.
 */
#include "platform/net/protocol/Value.h"

#include <cmath>
#include <limits>

namespace ludo::net {

nlohmann::json valueToJson(const Value& value) {
    nlohmann::json out = nlohmann::json::object();
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The tag follows the stored type, not the magnitude: a 64-bit 7 is written as
            // {"l":7}. The last branch takes whatever is left, which is the string, so a new kind
            // in Value needs its own branch before it.
            if constexpr (std::is_same_v<T, bool>) {
                out["b"] = v;
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                out["i"] = v;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                out["l"] = v;
            } else if constexpr (std::is_same_v<T, double>) {
                out["d"] = v;
            } else {
                out["s"] = v;
            }
        },
        value);
    return out;
}

std::optional<Value> valueFromJson(const nlohmann::json& json) {
    std::optional<Value> out;
    if (!json.is_object() || json.size() != 1) return out;
    auto first = json.begin();
    const std::string& tag = first.key();
    const nlohmann::json& v = first.value();
    if (tag == "b") {
        if (v.is_boolean()) out.emplace(std::in_place_type<bool>, v.get<bool>());
    } else if (tag == "i" || tag == "l") {
        if (!v.is_number_integer()) return out;
        bool narrow = tag == "i";
        std::int64_t min = narrow ? std::numeric_limits<std::int32_t>::min()
                                  : std::numeric_limits<std::int64_t>::min();
        std::int64_t max = narrow ? std::numeric_limits<std::int32_t>::max()
                                  : std::numeric_limits<std::int64_t>::max();
        // A large unsigned number must be refused before the signed read: 9223372036854775808
        // under "l" would wrap to the lowest 64-bit value and pass the range check below.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
            return out;
        std::int64_t i = v.get<std::int64_t>();
        if (i < min || i > max) return out;
        if (narrow) {
            out.emplace(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(i));
        } else {
            out.emplace(std::in_place_type<std::int64_t>, i);
        }
    } else if (tag == "d") {
        // Whole numbers are accepted here too, so {"d":1} reads as the double 1.0.
        if (v.is_number() && std::isfinite(v.get<double>()))
            out.emplace(std::in_place_type<double>, v.get<double>());
    } else if (tag == "s") {
        if (v.is_string()) out.emplace(std::in_place_type<std::string>, v.get<std::string>());
    }
    return out;
}

nlohmann::json propsToJson(const Props& props) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : props) out[key] = valueToJson(value);
    return out;
}

// An empty object gives an empty map, which differs from the empty result for bad input.
std::optional<Props> propsFromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    Props props;
    for (const auto& [key, v] : json.items()) {
        auto value = valueFromJson(v);
        if (!value) return std::nullopt;
        props.emplace(key, std::move(*value));
    }
    return props;
}

// A string counts its bytes, so "abc" is 3; every other kind counts a flat 8, even a bool.
std::size_t valueSize(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return text->size();
    return 8;
}

}  // namespace ludo::net
