#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/Handle.h"
#include "rewards/LDSpinUnit.h"
#include "services/LDAdsEvent.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Rigidbody2D;
class Text;
}  // namespace eng

namespace TARN::LUDO {

class LDPopupNoVideoManager;

// The lucky wheel: one of five wheels is on show; a rewarded video earns a spin, the
// spin applies a torque to the wheel's body, and the sector under the pointer when the
// body has slowed down is the prize. At most five spins a day.
class LDSpin : public eng::Behaviour {
public:
    static constexpr int kWheels = 5;
    static constexpr int kSpinsPerDay = 5;

    // The wheel's own parts (wheels, buttons, labels), which live and die with it.
    std::vector<eng::Rigidbody2D*> lsR2;
    std::vector<eng::GameObject*> lsSpin;
    eng::GameObject* _objectParent = nullptr;
    eng::Button* ButtonSpin = nullptr;
    eng::Button* ButtonWatchVideo = nullptr;
    eng::Handle<LDPopupNoVideoManager> PopupResult;
    eng::Text* TxtResult = nullptr;
    eng::Text* TxtHour = nullptr;
    eng::Button* GetX2 = nullptr;
    eng::Button* btnGetReward = nullptr;
    eng::Animator* Anim = nullptr;
    // Raised to (re)start the lamp ring's light show.
    static inline eng::PerGame<bool> UpdateUILight{false};
    bool flagUpdateUI = false;
    std::int32_t _IndexReward = 1;
    std::int64_t Result = 0;
    std::vector<LDSpinUnit> SpinUnit;
    std::vector<std::int32_t> Rewards;
    std::vector<eng::Text*> RewardsText;
    float PowerSpinMin = 0;
    float PowerSpinMax = 0;

    void InitSpinUI();
    void CallInitSpinRand(int index);
    static void _setupSpin(const std::vector<eng::GameObject*>& lsSpin, int indexSpin,
                           const std::vector<eng::Text*>& lsRewardText,
                           const std::vector<std::int32_t>& lsRewards, int minPostion,
                           int maxPosition, eng::GameObject* objectParent,
                           const std::function<void()>& callAction);
    void InitSpinUnitRand_1();
    void InitSpinUnitRand_2();
    void InitSpinUnitRand_3();
    void InitSpinUnitRand_4();
    void InitSpinUnitRand_5();
    void SpinClick();
    void Spinning();
    void Flink(bool b);
    eng::Routine waitResult();
    void GetClick();
    void GetX2Click();
    void ShowAdsSpin();
    void ShowPopupGetSpinComplete();
    void ShowPopupGetSpinFail();
    void ClosePopupAds();
    eng::Routine DelayButtonSpin(double seconds);
    void InitTextButton();

    // The sector of the wheel on show that a rotation (degrees, any turn) stops on; -1
    // when none covers it.
    int SectorAt(double rotation) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void setUnits(std::vector<LDSpinUnit> units) { SpinUnit = std::move(units); }
    // The result popup's buttons: collect labelled "Close" shown, double hidden, both
    // bound anew.
    void prepareResultButtons(const std::function<void()>& onCollect);
    void afterCollect();
    bool videoReady() const;

    LDAdsEvent::Ticket completeTicket_ = 0;
    LDAdsEvent::Ticket failTicket_ = 0;
};

}  // namespace TARN::LUDO
