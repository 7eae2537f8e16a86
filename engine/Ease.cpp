/*
 * Turns linear progress into eased progress with one closed formula per curve. The ends are
 * settled first, so the formulas only see t strictly between 0 and 1 and rounding cannot disturb
 * the exact 0 and 1.
 */
#include "engine/Ease.h"

#include <cmath>
#include <numbers>

namespace eng {

double applyEase(Ease ease, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr double pi = std::numbers::pi;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The second half mirrors the first: 0.25 gives 0.125 and 0.75 gives 0.875.
            return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic:
            return t < 0.5 ? 4 * t * t * t : 1 - 4 * std::pow(1 - t, 3);
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * pi)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            // Splitting at 0.5 keeps both square roots off negative arguments.
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (1 + std::sqrt(1 - 4 * (1 - t) * (1 - t))) / 2;
        case Ease::OutBack: {
            constexpr double s = 1.70158;
            const double u = t - 1;
            // Overshoots before settling: t = 0.5 gives about 1.088, so users must accept values
            // above 1.
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
    }
    return t;
}

}  // namespace eng
