#pragma once

#include "engine/Context.h"

namespace TARN::LUDO {

// The game speed the player chose; kept for the whole run, back to 1 when the menu opens.
class LDSpeedSettingManager {
public:
    static inline eng::PerGame<float> Current{1};
};

}  // namespace TARN::LUDO
