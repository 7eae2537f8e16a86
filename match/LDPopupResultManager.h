#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace TARN::LUDO {

class LDPlayerController;
class LDPlayerManager;
class LDPlayerResultManager;

// The result popup: one slot per seat, slot 0 first place, each with its rank's prize.
// Paying the prize is the match controller's; the popup shows who took which rank.
class LDPopupResultManager : public eng::Behaviour {
public:
    // The popup's own parts and rank slots, which live and die with it.
    eng::Animator* Anim = nullptr;
    eng::GameObject* BtnNewGame = nullptr;
    eng::GameObject* BtnMenu = nullptr;
    eng::GameObject* TxtWin = nullptr;
    eng::GameObject* TxtLose = nullptr;
    eng::GameObject* TxtYouWin = nullptr;
    eng::GameObject* TxtYouLose = nullptr;
    std::vector<LDPlayerResultManager*> ListPlayer;
    bool isShow = false;

    void awake() override;

    // Adds slots until there are `count` (a screen without its own slots).
    void MakeSlots(int count);
    void Show();
    // The person finished early: only the way to the menu.
    void ShowUser();
    void Close();
    // Slot i's prize: bettery × the table's multiplier of rank i.
    void LoadChip(std::int64_t bettery);
    // First free slot, -1 when all are taken.
    int GetWinIndex() const;
    // The seat takes the next free slot; its record's WinIndex becomes the 1-based rank.
    void Add(LDPlayerController* playerController);
    void AddLoadGame(LDPlayerController* playerController);
    void Load(const std::vector<LDPlayerManager>& playerManagers);
    // Frees every slot (a resumed match puts its finished seats back).
    void Clear();

private:
    void take(LDPlayerManager& playerManager);
    void showClosingButtons(bool newGame);
};

}  // namespace TARN::LUDO
