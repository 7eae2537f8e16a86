#include "match/LDPlayerResultManager.h"

#include "board/LDResourcePictures.h"
#include "data/LDBetteryManager.h"
#include "data/LDMoneyFormats.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Outline.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "match/LDPlayerManager.h"

namespace TARN::LUDO {

void LDPlayerResultManager::awake() {
    eng::Runtime& rt = runtime();
    if (Resource == nullptr) Resource = LDResourcePictures::Find();
    if (Avatar == nullptr) Avatar = rt.createObject("Avatar", gameObject())->add<eng::Image>();
    if (Chess == nullptr) Chess = rt.createObject("Chess", gameObject())->add<eng::Image>();
    if (TxtChipInGame == nullptr)
        TxtChipInGame = rt.createObject("TxtChipInGame", gameObject())->add<eng::Text>();
    if (TxtName == nullptr) {
        TxtName = rt.createObject("TxtName", gameObject())->add<eng::Text>();
        OutlineUser = TxtName->gameObject()->add<eng::Outline>();
        OutlineUser->setEnabled(false);
    }
}

void LDPlayerResultManager::SetChipInGame(std::int64_t chip) {
    ChipInGame = chip;
    TxtChipInGame->setText((chip > 0 ? "+" : "") + LDMoneyFormats::MoneyFormat(chip));
}

void LDPlayerResultManager::Load(const LDPlayerManager& playerManager) {
    isUser = playerManager.isUser;
    PlayerName = playerManager.PlayerName;
    PlayerAvatarID = playerManager.PlayerAvatarID;
    PlayerColor = playerManager.ColorTableEnum;
    isVisible = true;
    LoadUI();
}

void LDPlayerResultManager::LoadUI() {
    if (OutlineUser != nullptr) OutlineUser->setEnabled(isUser);
    TxtName->setText(PlayerName);
    Avatar->setPicture(LDResourcePictures::Picture(Resource, {1, PlayerAvatarID},
                                                   "avatar/" + std::to_string(PlayerAvatarID)));
    const int rule = static_cast<int>(LDBetteryManager::getCurrentRule());
    const int colour = static_cast<int>(PlayerColor);
    Chess->setPicture(LDResourcePictures::Picture(
        Resource, {3, rule, colour},
        "Chess/" + std::to_string(rule) + "/" + std::to_string(colour)));
    SetChipInGame(ChipInGame);
}

void LDPlayerResultManager::Clear() {
    isUser = false;
    PlayerName.clear();
    PlayerAvatarID = 0;
    isVisible = false;
    if (OutlineUser != nullptr) OutlineUser->setEnabled(false);
    TxtName->setText({});
}

}  // namespace TARN::LUDO
