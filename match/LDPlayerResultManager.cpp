#include "match/LDPlayerResultManager.h"

#include "data/LDBetteryManager.h"
#include "data/LDMoneyFormats.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Outline.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "match/LDPlayerManager.h"
#include "match/LDResourcePictures.h"

namespace TARN::LUDO {

void LDPlayerResultManager::awake() {
    if (Resource == nullptr) Resource = LDResourcePictures::Find();
    eng::GameObject* slot = gameObject();
    if (Avatar == nullptr) Avatar = slot->partOrNew<eng::Image>("Avatar");
    if (Chess == nullptr) Chess = slot->partOrNew<eng::Image>("Chess");
    if (TxtChipInGame == nullptr) TxtChipInGame = slot->partOrNew<eng::Text>("TxtChipInGame");
    if (TxtName == nullptr) {
        TxtName = slot->partOrNew<eng::Text>("TxtName");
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
    Avatar->setPicture(LDResourcePictures::Picture(Resource.get(), {1, PlayerAvatarID},
                                                   "Avatar/" + std::to_string(PlayerAvatarID)));
    const int rule = static_cast<int>(LDBetteryManager::getCurrentRule());
    const int colour = static_cast<int>(PlayerColor);
    Chess->setPicture(LDResourcePictures::Picture(
        Resource.get(), {3, rule, colour},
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
