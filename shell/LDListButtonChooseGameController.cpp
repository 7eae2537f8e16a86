/*
 * Prepares the setup buttons for the current rule and mode, then spreads the visible ones over the
 * scroll content. Load gives each button its setup, switches off those the rule or mode does not
 * offer, and calls layOut last, because the spacing depends on how many remain active.
 */
#include "shell/LDListButtonChooseGameController.h"

#include <algorithm>

#include "data/LDBetteryManager.h"
#include "data/LDListGame.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "shell/LDButtonChooseGameController.h"

namespace TARN::LUDO {

const char* LDListButtonChooseGameController::Title(LDRuleEnum rule) {
    switch (rule) {
        case LDRuleEnum::CHINA:
            return "AEROPLANE";
        case LDRuleEnum::GERMANY:
            return "DON'T GET ANGRY";
        case LDRuleEnum::INDIA:
            break;
    }
    return "LUDO";
}

// Rules other than INDIA offer only table index 2. INDIA offers everything offline, but online
// only token-count index 2 with table index 0 or 2, so table 1 with count 2 is refused there.
bool LDListButtonChooseGameController::Offers(LDRuleEnum rule, bool online, int tableIndex,
                                              int chessCountIndex) {
    if (rule != LDRuleEnum::INDIA) return tableIndex == 2;
    if (!online) return true;
    return chessCountIndex == 2 && (tableIndex == 2 || tableIndex == 0);
}

float LDListButtonChooseGameController::ContentHeight(LDRuleEnum rule, bool online) {
    if (rule != LDRuleEnum::INDIA) return kHeightOther;
    return online ? kHeightLudoOnline : kHeightLudoOffline;
}

void LDListButtonChooseGameController::Load() {
    const LDRuleEnum rule = LDBetteryManager::getCurrentRule();
    const bool online = LDBetteryManager::getModeOnline();
    for (const auto& button : ButtonChooseGameControllers)
        if (button != nullptr && button->BtnPlay != nullptr) button->BtnPlay->setInteractable(true);
    if (TxtDes != nullptr) TxtDes->setText(Title(rule));
    const auto setups = LDListGame().getListGame();
    // Setups are matched by position in the button list, and a resume button uses up its position
    // too: with one in place 0, the button in place 1 takes setups[1]. Reordering the buttons
    // changes what they offer.
    for (std::size_t i = 0; i < ButtonChooseGameControllers.size(); ++i) {
        LDButtonChooseGameController* button = ButtonChooseGameControllers[i].get();
        if (button == nullptr) continue;
        if (button->isNeedLoadPlayMode) {
            // Resuming and replaying the last setup happen offline only.
            if (online) {
                button->Disable();
                continue;
            }
            button->LoadLastGameSetting();
        } else if (i < setups.size()) {
            button->setChooseGame(setups[i].first, setups[i].second);
        }
        // Switched on first, so a button turned off by an earlier rule or mode comes back before
        // the offer is checked again.
        button->Enable();
        if (!Offers(rule, online, button->TableIndex, button->ChessCount)) button->Disable();
    }
    if (Scroll == nullptr || Scroll->content() == nullptr) return;
    eng::Transform& content = Scroll->content()->transform();
    const float height = ContentHeight(rule, online);
    // The height is set before the buttons are placed, as their positions are worked out from it.
    content.setSize({content.size().x, height});
    layOut(height);
    Scroll->scrollToStart();
}

void LDListButtonChooseGameController::layOut(float height) {
    std::vector<LDButtonChooseGameController*> shown;
    for (const auto& button : ButtonChooseGameControllers)
        if (button != nullptr && button->gameObject()->activeSelf()) {
            // Resume buttons go to the top wherever they stand in the list.
            if (button->isNeedLoadPlayMode)
                shown.insert(shown.begin(), button.get());
            else
                shown.push_back(button.get());
        }
    // Also keeps the division below from dividing by zero.
    if (shown.empty()) return;
    const double step = height / static_cast<double>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        eng::Transform& t = shown[i]->gameObject()->transform();
        const eng::Vec3 at = t.localPosition();
        // Each button sits in the middle of its equal share, measured from the content's centre:
        // height 600 with three buttons gives a step of 200 and positions 200, 0 and -200.
        t.setLocalPosition({at.x, height / 2.0 - step * (static_cast<double>(i) + 0.5), at.z});
        // A share smaller than the button and its gap shrinks the button, so none overlap.
        const double fit = std::min(1.0, step / (t.size().y + kRowGap));
        // Written on every layout, so a button shrunk earlier returns to full size once there is
        // room.
        t.setLocalScale({fit, fit, 1});
    }
}

}  // namespace TARN::LUDO
