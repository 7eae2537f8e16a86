/*
 * Fills the menu header from the stored profile. start settles on a picture source and draws
 * everything; update afterwards redraws the balances alone, so a changed name or avatar stays
 * stale until Load is called again.
 */
#include "match/LDInfoUserController.h"

#include "board/LDResourcePictures.h"
#include "data/LDDataManager.h"
#include "data/LDMoneyFormats.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace TARN::LUDO {

std::string LDInfoUserController::AvatarPicture(const eng::GameObject* resource, int avatar) {
    // Avatar 7 asks for entry {1, 7} together with the name "avatar/7".
    return LDResourcePictures::Picture(resource, {1, avatar}, "avatar/" + std::to_string(avatar));
}

void LDInfoUserController::start() {
    if (Resource == nullptr) Resource = LDResourcePictures::Find();
    Load();
}

void LDInfoUserController::update() {
    drawBalances();
}

void LDInfoUserController::Load() {
    if (NameMenu != nullptr) NameMenu->setText(LDDataManager::getPlayerName());
    if (AvatarMenu != nullptr) {
        // An external picture needs both the profile's flag and an installed loader; lacking
        // either, the built-in picture is shown.
        if (LDDataManager::isAvatarFB() && LoadAvatarLink)
            LoadAvatarLink(AvatarMenu, LDDataManager::getAvatarFB());
        else
            AvatarMenu->setPicture(
                AvatarPicture(Resource.get(), LDDataManager::getPlayerAvatarID()));
    }
    drawBalances();
}

void LDInfoUserController::drawBalances() {
    if (ChipMenu != nullptr)
        ChipMenu->setText(LDMoneyFormats::MoneyFormat(LDDataManager::getPlayerChip()));
    if (GemMenu != nullptr)
        GemMenu->setText(LDMoneyFormats::MoneyFormat(LDDataManager::getPlayerGem()));
}

}  // namespace TARN::LUDO
