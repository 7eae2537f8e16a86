/*
 * A small value type for tints that can be built and mixed at compile time; no function clamps, so
 * channels outside the range pass through.
 */
#pragma once

namespace eng {

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // From 0..255 channels, as layouts and artwork state them.
    static constexpr Color bytes(int r, int g, int b, int a = 255) {
        // bytes(255, 51, 0) gives 1, 0.2, 0 and alpha 1.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color lerp(Color x, Color y, double t) {
        // t is not clamped: from 0 to 1, t = 1.5 gives 1.5.
        auto mix = [t](float p, float q) { return static_cast<float>(p + (q - p) * t); };
        return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
    }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace eng
