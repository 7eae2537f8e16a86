#include "match/LDPopupSettingManager.h"

#include "data/LDDataManager.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDPopupSettingManager::start() {
    // The first-launch flag reads true once per profile, so this grant happens once.
    if (!LDDataManager::getFirstPlay()) return;
    LDDataManager::setPlayerChip(kFirstChips);
    LDDataManager::setPlayerGem(kFirstGems);
    Show();
}

void LDPopupSettingManager::Show() {
    LDAnimatedPopup::Show();
    OpenPage1();
}

void LDPopupSettingManager::OpenPage1() {
    if (Page1 != nullptr) Page1->setActive(true);
    if (NameImg != nullptr) NameImg->setText(LDDataManager::getPlayerName());
}

void LDPopupSettingManager::OpenPage2() {
    OpenPage1();
}

}  // namespace TARN::LUDO
