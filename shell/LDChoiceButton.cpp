/*
 * A click lets the subclass store its choice, then redraws from what IsChosen reports. Choose must
 * therefore have taken effect before it returns.
 */
#include "shell/LDChoiceButton.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "match/LDChoiceColors.h"
#include "match/LDSoundManager.h"
#include "shell/LDChoiceButtonList.h"

namespace TARN::LUDO {

void LDChoiceButton::awake() {
    if (ButtonImg == nullptr) ButtonImg = gameObject()->get<eng::Image>();
    if (Button == nullptr) Button = gameObject()->get<eng::Button>();
}

void LDChoiceButton::start() {
    Refresh();
}

void LDChoiceButton::OnClick() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    Choose();
    // The whole row is redrawn because the button chosen before has to lose its mark too; a button
    // without a row redraws only itself.
    if (Dad != nullptr)
        Dad->Refresh();
    else
        Refresh();
}

void LDChoiceButton::Refresh() {
    const bool chosen = IsChosen();
    if (ButtonImg != nullptr)
        ButtonImg->setColor(chosen ? LDChoiceColors::kChosen : LDChoiceColors::kNotChosen);
    if (Mark != nullptr) Mark->setActive(chosen);
}

}  // namespace TARN::LUDO
