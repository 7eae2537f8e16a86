#pragma once

#include "engine/Behaviour.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The daily gift: 50 gold chips every six hours. While the gift is ready the popup keeps
// itself open and only the confirm button works.
class LDPopupDailyRewardManager : public eng::Behaviour {
public:
    static constexpr int kGift = 50;

    // The popup's own parts, which live and die with it.
    eng::Text* TxtHour = nullptr;
    eng::GameObject* Coin = nullptr;
    eng::Text* TxtChipReward = nullptr;
    eng::Button* BtnConfirm = nullptr;
    eng::Button* BtnClose = nullptr;
    eng::Animator* Anim = nullptr;
    eng::GameObject* AnimLight = nullptr;
    eng::GameObject* AnimLight2 = nullptr;

    void ActiveLight(bool b);
    eng::Routine ShowTime();
    void Confirm();
    void Close();
    void Show();
    bool IsOpen() const;

    void awake() override;
};

}  // namespace TARN::LUDO
