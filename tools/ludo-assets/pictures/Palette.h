#pragma once

#include "core/LDConfig.h"
#include "engine/Color.h"

namespace ludo_assets {

// Shade k of a seat colour from the game's own palettes; white (and anything past the six
// palettes) is a warm off-white.
inline eng::Color shade(int colour, int k) {
    const auto& palettes = TARN::LUDO::LDConfig::GAMEPLAY::KEY_COLOR;
    if (colour < 0 || colour >= static_cast<int>(palettes.size()))
        return eng::Color::bytes(246 - 14 * k, 244 - 16 * k, 236 - 18 * k);
    return palettes[colour][k];
}

constexpr int kSeatColours = 6;

}  // namespace ludo_assets
