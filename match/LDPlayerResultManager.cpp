/*
 * Shows one finishing place: the player's name, avatar and token beside a prize. The prize and the
 * player arrive separately, through SetChipInGame and Load, and either may come first because
 * LoadUI writes the stored prize again. The parts must exist before these calls, so awake has to
 * run first.
 */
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
    if (Resource == nullptr) Resource = LDResourcePictures::Find();
    // The screen's parts when it lays them out, else bare ones.
    auto part = [this](const char* name) { return gameObject()->childOrNew(name); };
    if (Avatar == nullptr) Avatar = part("Avatar")->getOrAdd<eng::Image>();
    if (Chess == nullptr) Chess = part("Chess")->getOrAdd<eng::Image>();
    if (TxtChipInGame == nullptr) TxtChipInGame = part("TxtChipInGame")->getOrAdd<eng::Text>();
    // The outline is made only along with the name label. A label assigned beforehand can leave
    // OutlineUser null, which is why LoadUI and Clear test it.
    if (TxtName == nullptr) {
        TxtName = part("TxtName")->getOrAdd<eng::Text>();
        OutlineUser = TxtName->gameObject()->getOrAdd<eng::Outline>();
        OutlineUser->setEnabled(false);
    }
}

void LDPlayerResultManager::SetChipInGame(std::int64_t chip) {
    ChipInGame = chip;
    // Only a gain gets a plus sign; zero and negative amounts are shown as MoneyFormat returns
    // them.
    TxtChipInGame->setText((chip > 0 ? "+" : "") + LDMoneyFormats::MoneyFormat(chip));
}

void LDPlayerResultManager::Load(const LDPlayerManager& playerManager) {
    isUser = playerManager.isUser;
    PlayerName = playerManager.PlayerName;
    PlayerAvatarID = playerManager.PlayerAvatarID;
    // The token follows the seat's ColorTableEnum, not its PlayerColorEnum. The record's own
    // ChipInGame is not taken over.
    PlayerColor = playerManager.ColorTableEnum;
    isVisible = true;
    LoadUI();
}

void LDPlayerResultManager::LoadUI() {
    if (OutlineUser != nullptr) OutlineUser->setEnabled(isUser);
    TxtName->setText(PlayerName);
    Avatar->setPicture(LDResourcePictures::Picture(Resource.get(), {1, PlayerAvatarID},
                                                   "avatar/" + std::to_string(PlayerAvatarID)));
    const int rule = static_cast<int>(LDBetteryManager::getCurrentRule());
    const int colour = static_cast<int>(PlayerColor);
    Chess->setPicture(LDResourcePictures::Token(Resource.get(), rule, colour));
    SetChipInGame(ChipInGame);
}

void LDPlayerResultManager::Clear() {
    isUser = false;
    PlayerName.clear();
    PlayerAvatarID = 0;
    // This only lowers the flag; the pictures and PlayerColor stay as they were until the next
    // Load.
    isVisible = false;
    if (OutlineUser != nullptr) OutlineUser->setEnabled(false);
    TxtName->setText({});
}

}  // namespace TARN::LUDO
