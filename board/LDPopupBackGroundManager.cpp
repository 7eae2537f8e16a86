/*
 * Fills in the popup's localized titles when it starts and, on a first launch, sets the starting
 * chips and gems and opens the popup.
 */
#include "board/LDPopupBackGroundManager.h"

#include "data/LDDataManager.h"
#include "data/LDKeyValueJson.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDPopupBackGroundManager::start() {
    if (LDKeyValueJson::GetStatusLanguages())
        for (std::size_t i = 0; i < Titles.size(); ++i)
            if (Titles[i] != nullptr) Titles[i]->setText(LDKeyValueJson::GetValue(kTitleKeys[i]));
    // The first-launch flag reads true once per profile, so the grant happens once.
    if (!LDDataManager::getFirstPlay()) return;
    LDDataManager::setPlayerChip(kFirstChips);
    LDDataManager::setPlayerGem(kFirstGems);
    Show();
}

void LDPopupBackGroundManager::Show() {
    // The base popup is shown first, then its first page is switched on, whoever calls Show().
    LDAnimatedPopup::Show();
    OpenPage1();
}

void LDPopupBackGroundManager::OpenPage1() {
    if (Page1 != nullptr) Page1->setActive(true);
}

}  // namespace TARN::LUDO
