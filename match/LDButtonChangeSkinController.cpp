/*
 * Lets a button select the day or night background and tints it by comparing its own choice with
 * the stored one.
 */
#include "match/LDButtonChangeSkinController.h"

#include "data/LDDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "match/LDChoiceColors.h"
#include "match/LDSoundManager.h"

namespace TARN::LUDO {

namespace {

// Numbers other than NIGHT's become DAY, so a wrong index cannot store a value outside the two.
LDBackground backgroundOf(int index) {
    return index == static_cast<int>(LDBackground::NIGHT) ? LDBackground::NIGHT : LDBackground::DAY;
}

}  // namespace

void LDButtonChangeSkinController::awake() {
    if (ButtonImg == nullptr) ButtonImg = gameObject()->get<eng::Image>();
}

void LDButtonChangeSkinController::update() {
    // Reading the stored choice every frame also greys the other button after a tap, with no
    // message between them.
    if (ButtonImg != nullptr)
        ButtonImg->setColor(LDDataManager::getBackground() == backgroundOf(IndexSkin)
                                ? LDChoiceColors::kChosen
                                : LDChoiceColors::kNotChosen);
}

void LDButtonChangeSkinController::OnClick() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    LDDataManager::setBackground(backgroundOf(IndexSkin));
}

}  // namespace TARN::LUDO
