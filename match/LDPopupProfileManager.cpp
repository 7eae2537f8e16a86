/*
 * Runs a two-page popup where the player views the profile and picks, unlocks or buys a skin. Page
 * changes go through showPage and skin clicks through OnClickSelectSkin; both redraw with
 * redrawSkins, which reads the selection and the wood flag back from LDDataManager, so stored
 * values must be written before a redraw. Buying wood takes two steps: message asks the question,
 * then BuySkinGameWood checks again and pays.
 */
#include "match/LDPopupProfileManager.h"

#include <algorithm>

#include "data/LDDataManager.h"
#include "data/LDProfileCloud.h"
#include "data/SaveBuySkin.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/JsonRecord.h"
#include "engine/Text.h"
#include "match/LDChoiceColors.h"
#include "match/LDInfoUserController.h"

namespace TARN::LUDO {

namespace {

constexpr const char* kWood = "SKIN_WOOD";
constexpr const char* kPlaceholder = "null";

// The placeholder ends the search, so {"null", "SKIN_WOOD"} counts as not owned and {"SKIN_WOOD",
// "null"} as owned; an empty list gives false.
bool woodOwned(const std::vector<std::string>& skins) {
    for (const std::string& skin : skins) {
        if (skin == kPlaceholder) return false;
        if (skin == kWood) return true;
    }
    return false;
}

}  // namespace

void LDPopupProfileManager::Show() {
    LDAnimatedPopup::Show();
    if (NameImg != nullptr) NameImg->setText(LDDataManager::getPlayerName());
    OpenPage1();
}

void LDPopupProfileManager::OpenPage1() {
    showPage(0);
}

void LDPopupProfileManager::OpenPage2() {
    showPage(0);
}

void LDPopupProfileManager::OnClickNextPage(int typePage) {
    // A purchase recorded in the list sets the unlock flag and selects wood before showPage runs,
    // because its redraw reads both values.
    if (typePage == 1 && woodOwned(LDDataManager::GetBuySkinLudo())) {
        LDDataManager::setBlockSkinWood(1);
        LDDataManager::setSkinGame(1);
    }
    showPage(typePage == 1 ? 1 : 0);
}

void LDPopupProfileManager::showPage(int typePage) {
    if (Page1 != nullptr) {
        Page1->setActive(true);
        if (Page1->childCount() >= 2) {
            Page1->child(0)->setActive(typePage == 0);
            Page1->child(1)->setActive(typePage == 1);
        }
    }
    for (int tab = 0; tab < 2; ++tab) {
        eng::Button* button = lsButtonProfile[static_cast<std::size_t>(tab)];
        if (button == nullptr) continue;
        // The open page's tab can't be pressed again: on page 1, tab 0 stays clickable and tab 1
        // does not.
        button->setInteractable(typePage != tab);
        // The open page's tab stands out; the other is greyed like an unchosen choice.
        if (auto* image = button->gameObject()->get<eng::Image>())
            image->setColor(typePage == tab ? LDChoiceColors::kChosen : LDChoiceColors::kNotChosen);
    }
    if (NameImg != nullptr) NameImg->setText(LDDataManager::getPlayerName());
    redrawSkins();
}

void LDPopupProfileManager::redrawSkins() {
    const std::int32_t selected = LDDataManager::getSkinGame();
    // Positions in lsButtons are compared with the stored skin number, so their order matters:
    // with skin 1 selected, image 1 is opaque and the others are at half alpha.
    for (std::size_t i = 0; i < lsButtons.size(); ++i)
        if (lsButtons[i] != nullptr)
            lsButtons[i]->setColor(eng::Color::white().withAlpha(
                static_cast<std::int32_t>(i) == selected ? 1.0f : 0.5f));
    if (WoodLock != nullptr) WoodLock->setActive(LDDataManager::getBlockSkinWood() != 1);
}

void LDPopupProfileManager::OnClickSelectSkin(int typeSkin) {
    switch (typeSkin) {
        case 0:
            LDDataManager::setSkinGame(0);
            break;
        case 1:
            // Unlocked wood is selected at once; otherwise the balance picks the message. 19,999
            // chips gives the refusal, exactly 20,000 the question, and neither changes the stored
            // skin.
            if (LDDataManager::getBlockSkinWood() == 1)
                LDDataManager::setSkinGame(1);
            else if (LDDataManager::getPlayerChip() < kWoodPrice)
                message(kNotEnoughGold, {CLOSE});
            else
                message(kAskBuyWood, {CONFIRM, CANCEL});
            break;
        case 2:
            if (LDDataManager::getBlockSkinCandy() == 1)
                LDDataManager::setSkinGame(2);
            else
                message(kUpdatedLater, {CLOSE});
            break;
        default:
            return;
    }
    redrawSkins();
}

void LDPopupProfileManager::BuySkinGameWood() {
    // The question only shows with enough chips; a second press after the purchase or a
    // balance spent meanwhile must not buy again or go below zero.
    const std::int64_t chips = LDDataManager::getPlayerChip();
    if (LDDataManager::getBlockSkinWood() == 1 || chips < kWoodPrice) {
        CloseResult();
        return;
    }
    LDDataManager::setPlayerChip(chips - kWoodPrice);
    LDDataManager::setBlockSkinWood(1);
    LDDataManager::setSkinGame(1);
    std::vector<std::string> skins = LDDataManager::GetBuySkinLudo();
    // A leading placeholder is replaced rather than kept, since woodOwned would stop there and
    // never reach an entry appended after it.
    if (!skins.empty() && skins.front() == kPlaceholder)
        skins.front() = kWood;
    else
        skins.push_back(kWood);
    LDDataManager::SetBuySkinLudo(skins);
    // The whole list is sent, not just the new entry; without a cloud object only the local save
    // happens.
    if (LDDataManager::Cloud != nullptr)
        LDDataManager::Cloud->SetSkinUserOnline(eng::JsonRecord::write(SaveBuySkin{skins}));
    message(kWoodUnlocked, {CLOSE});
    redrawSkins();
}

void LDPopupProfileManager::CloseResult() {
    if (objectResult != nullptr) objectResult->Close();
}

void LDPopupProfileManager::message(const std::string& text,
                                    std::initializer_list<ResultButton> buttons) {
    if (textDes != nullptr) textDes->setText(text);
    // Slot positions are cast to ResultButton, so the array must follow the enum's order:
    // {CONFIRM, CANCEL} hides slot 0 and shows slots 1 and 2. Hiding the unlisted slots also
    // clears the previous message's buttons.
    for (std::size_t i = 0; i < ResultButtons.size(); ++i)
        if (ResultButtons[i] != nullptr)
            ResultButtons[i]->setActive(std::find(buttons.begin(), buttons.end(),
                                                  static_cast<ResultButton>(i)) != buttons.end());
    if (objectResult != nullptr) objectResult->Show();
}

}  // namespace TARN::LUDO
