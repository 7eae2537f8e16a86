#pragma once

#include <CLI/CLI.hpp>

#include <cmath>
#include <string>

namespace ludo::server {

// A number setting must be finite and within [min, max]; the refusal names the range in
// the shortest form, so a mistyped setting reads as such.
inline CLI::Validator settingRange(double min, double max) {
    auto text = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    std::string range = text(min) + " to " + text(max);
    return CLI::Validator(
        [min, max, range](std::string& input) -> std::string {
            double value = 0;
            std::size_t used = 0;
            try {
                value = std::stod(input, &used);
            } catch (const std::exception&) {
                return "not a number: " + input;
            }
            if (used != input.size() || !std::isfinite(value) || value < min || value > max)
                return input + " is outside " + range;
            return {};
        },
        "[" + range + "]");
}

}  // namespace ludo::server
