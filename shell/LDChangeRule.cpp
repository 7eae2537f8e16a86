/*
 * Stores the button's mode and rule as the current ones; IndexSkin is cast directly, so it must be
 * a valid LDRuleEnum number.
 */
#include "shell/LDChangeRule.h"

#include "data/LDBetteryManager.h"
#include "match/LDSoundManager.h"

namespace TARN::LUDO {

void LDChangeRule::OnClick() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    LDBetteryManager::setModeOnline(isOnline);
    LDBetteryManager::setCurrentRule(static_cast<LDRuleEnum>(IndexSkin));
}

}  // namespace TARN::LUDO
