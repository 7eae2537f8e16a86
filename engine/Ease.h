#pragma once

namespace eng {

// How a tween's progress maps onto its value. OutQuad is the default: quick start,
// gentle arrival.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InCirc,
    OutCirc,
    InOutCirc,
    OutBack,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in 0..1; every ease gives exactly 0 at 0 and 1 at 1.
double applyEase(Ease ease, double t);

}  // namespace eng
