#pragma once

#include "core/LDEnums.h"

namespace TARN::LUDO {

// Current choices that live on screen objects and are stored from there: the board style
// and background (style manager) and the state of the rate-the-game prompt. Implemented by
// those objects and installed in LDDataManager::Screens.
class LDProfileScreens {
public:
    virtual ~LDProfileScreens() = default;
    virtual LDStyleEnum CurrentStyle() const = 0;
    virtual LDBackground CurrentBackground() const = 0;
    virtual LDRankingEnum CurrentRanking() const = 0;
};

}  // namespace TARN::LUDO
