/*
 * Counts the seconds of a match by adding up unscaled frame times while isPlay is set, so a
 * changed time scale does not bend the clock. The component is looked up or created on first use
 * and survives scene changes.
 */
#include "match/LDTimePlayManager.h"

#include <charconv>

#include "engine/Runtime.h"

namespace TARN::LUDO {

LDTimePlayManager* LDTimePlayManager::getInstance() {
    if (!Instance) {
        eng::Runtime& runtime = eng::Runtime::current();
        LDTimePlayManager* found = runtime.findObjectOfType<LDTimePlayManager>(true);
        if (found == nullptr)
            found = runtime.createObject("LDTimePlayManager")->add<LDTimePlayManager>();
        Instance = found;
    }
    return Instance->get();
}

void LDTimePlayManager::awake() {
    eng::markSurvive(gameObject());
}

void LDTimePlayManager::update() {
    if (!isPlay) return;
    fraction_ += runtime().time().unscaledDeltaTime();
    // The tolerance keeps a sum of frame lengths from missing a whole second by rounding.
    while (fraction_ >= 1 - 1e-7) {
        // Only whole seconds leave the fraction: a single frame of 2.3 seconds adds 2 to TimePlay
        // and keeps 0.3.
        fraction_ -= 1;
        ++TimePlay;
    }
}

void LDTimePlayManager::StartPlay() {
    isPlay = true;
    TimePlay = 0;
    fraction_ = 0;
}

void LDTimePlayManager::StopGame() {
    isPlay = false;
}

bool LDTimePlayManager::SetTimePlay(std::string_view time) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), value);
    // The whole text must be consumed, so "12a" is refused although 12 was parsed.
    if (error != std::errc{} || end != time.data() + time.size()) return false;
    SetTimePlay(value);
    return true;
}

void LDTimePlayManager::SetTimePlay(std::int32_t time) {
    TimePlay = time;
    fraction_ = 0;
}

}  // namespace TARN::LUDO
