/*
 * Picks the day or night object by the style manager's background and loads a backdrop by skin and
 * background, passing over pictures that are not set.
 */
#include "board/LDBackgrounds.h"

#include "board/LDStyleManager.h"
#include "data/LDDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

namespace TARN::LUDO {

void LDBackgroundManager::Show() {
    const bool night = LDStyleManager::getInstance()->getBackground() == LDBackground::NIGHT;
    if (Day != nullptr) Day->setActive(!night);
    if (Night != nullptr) Night->setActive(night);
}

void LDChangeBGManager::start() {
    if (BG == nullptr) return;
    const std::string picture = objectSkinBG.setSkin(LDDataManager::getEnumSkin())
                                    .setBackground(LDStyleManager::getInstance()->getBackground())
                                    .LoadUI();
    // An empty name from the loader keeps the picture BG already has.
    if (!picture.empty()) BG->setPicture(picture);
}

}  // namespace TARN::LUDO
