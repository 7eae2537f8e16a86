#pragma once

#include "core/LDEnums.h"
#include "engine/Context.h"

namespace TARN::LUDO {

// The state of the rate-the-game prompt, kept in the profile.
class LDRankingManager {
public:
    static constexpr int kThreshold = 3;
    static constexpr int kThresholdNoThanks = 10;

    static LDRankingManager* getInstance();

    LDRankingEnum getCurentRankingEnum() const { return curentUI; }
    // Stores the state and starts counting visits again from 0.
    void setCurrentRankingEnum(LDRankingEnum state);
    // Whether the menu opens the prompt: enough visits since the last answer for the
    // state, and the last match won; never once the player rated.
    bool ShouldShowInMenu(bool lastMatchWon) const;

    // Forgets the loaded state, so the next use reads the profile again (tests, new run).
    static void Reset();

    static inline eng::PerGame<LDRankingEnum> curentUI{LDRankingEnum::WAIT};

private:
    friend class eng::Context;
    LDRankingManager() = default;
};

}  // namespace TARN::LUDO
