/*
 * Caches the prompt's state from the profile on the first getInstance call, so curentUI holds the
 * stored state only after that call. Changes go to the cache and the profile together.
 */
#include "services/LDRankingManager.h"

#include "data/LDDataManager.h"

namespace TARN::LUDO {

namespace {

eng::PerGame<bool> loaded{false};

}  // namespace

LDRankingManager* LDRankingManager::getInstance() {
    if (!loaded) {
        loaded = true;
        curentUI = LDDataManager::getRanking();
    }
    return &eng::Context::current().get<LDRankingManager>();
}

void LDRankingManager::setCurrentRankingEnum(LDRankingEnum state) {
    curentUI = state;
    LDDataManager::setTimeRanking(0);
    LDDataManager::setRanking(state);
}

bool LDRankingManager::ShouldShowInMenu(bool lastMatchWon) const {
    if (curentUI == LDRankingEnum::DONE) return false;
    // After NO_THANKS the count must reach 10 instead of 3 before the prompt returns.
    const int threshold = curentUI == LDRankingEnum::NO_THANKS ? kThresholdNoThanks : kThreshold;
    return lastMatchWon && LDDataManager::getTimeRanking() >= threshold;
}

void LDRankingManager::Reset() {
    loaded = false;
    curentUI = LDRankingEnum::WAIT;
}

}  // namespace TARN::LUDO
