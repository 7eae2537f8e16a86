/*
 * Fills a ranking screen one finisher at a time. Add and AddLoadGame both hand the player's record
 * to take, which loads it into the first slot not yet visible, writes the rank back and brings up
 * the closing buttons once no slot is free. ListPlayer has to be filled before prizes or players
 * are loaded, and awake has to run before anything that uses the animator or the buttons.
 */
#include "match/LDPopupResultManager.h"

#include "core/LDConfig.h"
#include "data/LDBetteryManager.h"
#include "data/LDDataManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "match/LDPlayerController.h"
#include "match/LDPlayerResultManager.h"
#include "match/LDSoundManager.h"

namespace TARN::LUDO {

void LDPopupResultManager::awake() {
    // The screen's own animator when it has one, so its closed start holds.
    if (Anim == nullptr) Anim = gameObject()->getOrAdd<eng::Animator>();
    if (BtnNewGame == nullptr) BtnNewGame = gameObject()->childOrNew("BtnNewGame");
    if (BtnMenu == nullptr) BtnMenu = gameObject()->childOrNew("BtnMenu");
    BtnNewGame->setActive(false);
    BtnMenu->setActive(false);
}

void LDPopupResultManager::MakeSlots(int count) {
    while (static_cast<int>(ListPlayer.size()) < count) {
        // The number comes from the current list size, so with two slots present and a count of 4
        // this adds Player2 and Player3.
        eng::GameObject* slot =
            gameObject()->childOrNew("Player" + std::to_string(ListPlayer.size()));
        ListPlayer.push_back(slot->getOrAdd<LDPlayerResultManager>());
    }
    // A screen lays out rows for the largest table; the rows of absent seats stay hidden.
    for (int k = count;
         eng::GameObject* spare = gameObject()->findChild("Player" + std::to_string(k)); ++k)
        spare->setActive(false);
}

void LDPopupResultManager::Show() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    Anim->setBool(eng::Animator::kOpen, true);
    isShow = true;
}

void LDPopupResultManager::ShowUser() {
    Anim->setBool(eng::Animator::kOpen, true);
    BtnNewGame->setActive(false);
    BtnMenu->setActive(true);
}

void LDPopupResultManager::Close() {
    LDSoundManager::getInstance()->PlayEffect(LDSoundEnum::BUTTON);
    Anim->setBool(eng::Animator::kOpen, false);
    isShow = false;
}

void LDPopupResultManager::LoadChip(std::int64_t bettery) {
    const int table = LDBetteryManager::getCurrentTableIndex();
    const std::vector<std::vector<int>> multipliers = LDConfig::GAMEPLAY::KEY_WIN_MULTI();
    for (std::size_t i = 0; i < ListPlayer.size(); ++i) {
        std::int64_t prize = 0;
        // A table or rank outside the multiplier lists gets a prize of 0 instead of a read past
        // the end. A stake of 500 with a multiplier of 3 would give 1500.
        if (table >= 0 && table < static_cast<int>(multipliers.size()) &&
            i < multipliers[table].size())
            prize = bettery * multipliers[table][i];
        ListPlayer[i]->SetChipInGame(prize);
    }
}

int LDPopupResultManager::GetWinIndex() const {
    for (std::size_t i = 0; i < ListPlayer.size(); ++i)
        if (!ListPlayer[i]->isVisible) return static_cast<int>(i);
    return -1;
}

void LDPopupResultManager::Add(LDPlayerController* playerController) {
    if (playerController != nullptr) take(playerController->PlayerManager);
}

void LDPopupResultManager::AddLoadGame(LDPlayerController* playerController) {
    if (playerController != nullptr) take(playerController->PlayerManager);
}

void LDPopupResultManager::Load(const std::vector<LDPlayerManager>& playerManagers) {
    // Records go in by position, not by next free slot, and stop at the shorter list; no WinIndex
    // is written here.
    for (std::size_t i = 0; i < playerManagers.size() && i < ListPlayer.size(); ++i)
        ListPlayer[i]->Load(playerManagers[i]);
}

void LDPopupResultManager::Clear() {
    for (LDPlayerResultManager* slot : ListPlayer) slot->Clear();
    BtnNewGame->setActive(false);
    BtnMenu->setActive(false);
}

void LDPopupResultManager::take(LDPlayerManager& playerManager) {
    const int slot = GetWinIndex();
    // With all slots taken, the record keeps the WinIndex it had.
    if (slot < 0) return;
    ListPlayer[slot]->Load(playerManager);
    playerManager.WinIndex = slot + 1;
    // This second search relies on Load having made the slot visible. With four slots, filling
    // slot 3 gives WinIndex 4, and the search then returns -1 and lets the buttons appear.
    if (GetWinIndex() >= 0) return;
    // Another game is offered only offline and when the balance covers the current stake; an equal
    // balance is enough.
    const bool canStake = !LDBetteryManager::getModeOnline() &&
                          LDDataManager::getPlayerChip() >= LDBetteryManager::getCurrentBettery();
    showClosingButtons(canStake);
}

void LDPopupResultManager::showClosingButtons(bool newGame) {
    BtnMenu->setActive(true);
    BtnNewGame->setActive(newGame);
}

}  // namespace TARN::LUDO
