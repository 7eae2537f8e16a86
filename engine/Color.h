#pragma once

namespace eng {

// A colour with components from 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace eng
