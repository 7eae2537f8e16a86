#include "platform/net/protocol/Value.h"

#include <cmath>
#include <limits>

namespace ludo::net {

nlohmann::json valueToJson(const Value& value) {
    nlohmann::json out = nlohmann::json::object();
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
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
    if (!json.is_object() || json.size() != 1) return std::nullopt;
    auto first = json.begin();
    const std::string& tag = first.key();
    const nlohmann::json& v = first.value();
    if (tag == "b") {
        if (v.is_boolean()) return Value{v.get<bool>()};
    } else if (tag == "i") {
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                auto u = v.get<std::uint64_t>();
                if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                    return Value{static_cast<std::int32_t>(u)};
            } else {
                auto i = v.get<std::int64_t>();
                if (i >= std::numeric_limits<std::int32_t>::min() &&
                    i <= std::numeric_limits<std::int32_t>::max())
                    return Value{static_cast<std::int32_t>(i)};
            }
        }
    } else if (tag == "l") {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Value{static_cast<std::int64_t>(u)};
        } else if (v.is_number_integer()) {
            return Value{v.get<std::int64_t>()};
        }
    } else if (tag == "d") {
        if (v.is_number()) {
            double d = v.get<double>();
            if (std::isfinite(d)) return Value{d};
        }
    } else if (tag == "s") {
        if (v.is_string()) return Value{v.get<std::string>()};
    }
    return std::nullopt;
}

nlohmann::json propsToJson(const Props& props) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : props) out[key] = valueToJson(value);
    return out;
}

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

std::size_t valueSize(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return text->size();
    return 8;
}

}  // namespace ludo::net
