/*
 * Compares the stored language with the button's own and, on a change, stores it, reloads the
 * texts and rewrites the menu labels.
 */
#include "shell/LDButtonChangeLanguageController.h"

#include "data/IOManager.h"
#include "data/LDDataManager.h"
#include "data/LDKeyValueJson.h"
#include "engine/Runtime.h"
#include "shell/LDInitTextMainMenu.h"

namespace TARN::LUDO {

std::string LDButtonChangeLanguageController::Current() {
    return CORE::IOManager::Instance().GetString(LDDataManager::KEY_LUDO_ONLINE_LANGUAGE_SELECTED,
                                                 LDKeyValueJson::kEnglish);
}

bool LDButtonChangeLanguageController::IsChosen() const {
    return Current() == Language;
}

void LDButtonChangeLanguageController::Choose() {
    if (Current() == Language) return;
    // Load takes no language argument, so the setting is stored before it; the labels follow last,
    // once the new table is loaded.
    CORE::IOManager::Instance().Set(LDDataManager::KEY_LUDO_ONLINE_LANGUAGE_SELECTED, Language,
                                    true);
    LDKeyValueJson::Load();
    if (auto* labels = runtime().findObjectOfType<LDInitTextMainMenu>()) labels->InitText();
}

}  // namespace TARN::LUDO
