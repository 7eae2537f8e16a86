#include "match/LDSpeedManager.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "match/LDSoundManager.h"
#include "match/LDSpeedSettingManager.h"

namespace TARN::LUDO {

void LDSpeedManager::awake() {
    if (TxtSpeed == nullptr) TxtSpeed = gameObject()->childOrNew("TxtSpeed")->getOrAdd<eng::Text>();
    if (BtnSpeed == nullptr) {
        BtnSpeed = gameObject()->getOrAdd<eng::Button>();
        BtnSpeed->addListener([this] { ClickChangeTime(); });
    }
}

void LDSpeedManager::start() {
    Index = static_cast<int>(LDSpeedSettingManager::Current) - 1;
    if (Index < 0 || Index >= static_cast<int>(ListSpeed.size())) {
        Index = 0;
        runtime().time().setTimeScale(1);
    } else {
        runtime().time().setTimeScale(LDSpeedSettingManager::Current);
    }
    TxtSpeed->setText(ListSpeed[Index]);
    // The button a person sees works from the start; only the computers' ten-times
    // finish turns it off.
    BtnSpeed->setInteractable(true);
}

void LDSpeedManager::ClickChangeTime() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    // The computers are finishing the match at ten times speed: the speed stays.
    if (runtime().time().timeScale() >= 9.9) {
        BtnSpeed->setInteractable(false);
        return;
    }
    Index = (Index + 1) % static_cast<int>(ListSpeed.size());
    const float scale = std::stof(ListSpeed[Index].substr(1));
    runtime().time().setTimeScale(scale);
    TxtSpeed->setText(ListSpeed[Index]);
    LDSpeedSettingManager::Current = scale;
}

}  // namespace TARN::LUDO
