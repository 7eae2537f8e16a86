/*
 * Stores the tapped avatar as the player's choice and redraws the preview and the header from the
 * stored value.
 */
#include "match/LDButtonChangeAvatarController.h"

#include "board/LDResourcePictures.h"
#include "data/LDDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "match/LDInfoUserController.h"
#include "match/LDSoundManager.h"

namespace TARN::LUDO {

void LDButtonChangeAvatarController::start() {
    if (Resource == nullptr) Resource = LDResourcePictures::Find();
}

void LDButtonChangeAvatarController::Load() {
    // While isAvatarFB holds, neither the preview nor the header is touched.
    if (LDDataManager::isAvatarFB()) return;
    if (AvatarImg != nullptr)
        AvatarImg->setPicture(LDInfoUserController::AvatarPicture(
            Resource.get(), LDDataManager::getPlayerAvatarID()));
    if (InfoUserController != nullptr) InfoUserController->Load();
}

void LDButtonChangeAvatarController::OnClick() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    // The id is stored before Load, because Load reads it back from LDDataManager rather than from
    // AvatarIndex.
    LDDataManager::setPlayerAvatarID(AvatarIndex);
    Load();
}

}  // namespace TARN::LUDO
