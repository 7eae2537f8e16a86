#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/RoutineHandle.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Image;
}  // namespace eng

namespace TARN::LUDO {

// The weekly bonus: seven day tiles, Monday first; today's reward can be claimed once,
// a day left unclaimed is lost for the week, and the states start afresh each Monday.
// It opens by itself the first time the menu shows on a day with an unclaimed reward.
class LDPopupWeeklyBonus : public eng::Behaviour {
public:
    static constexpr int kDays = 7;

    // The popup's own parts, which live and die with it.
    std::vector<eng::GameObject*> lsObjectDay;
    eng::Button* btnGetReward = nullptr;
    eng::Button* btnGetX2Reward = nullptr;
    eng::GameObject* GemPos = nullptr;
    eng::Image* _imgMark = nullptr;
    eng::Animator* Anim = nullptr;
    std::vector<std::int32_t> lsDayOfWeekly;
    std::vector<bool> lsCheckDayOfWeekly;
    std::int64_t addGem = 0;

    bool IsX2Reward() const { return isX2Reward; }
    void IsX2Reward(bool value) { isX2Reward = value; }

    void Show();
    void Close();
    bool IsOpen() const;
    void OnClickDailyRewardWeeklyInButton();
    void OnClickDailyRewardWeeklyInBroad(int index);
    std::int32_t Currency() const { return static_cast<std::int32_t>(addGem); }
    std::string CurrencyUnit() const { return IsCurrencyUnit() ? "GEM" : "GOLD"; }
    bool IsCurrencyUnit() const;
    int GetDayOfWeek() const;
    static int GetNowDay();
    LDEnumDayBonus _getStatusDayBonus() const;
    void _updateMarkDailyReward(eng::Image* mark);
    static std::string GetDayOfWeekly(int indexDay);
    static std::string SupportUpGemOfDay(std::int64_t basicGemOfDay, double coefficient);
    // The reward of a day: 50 gold chips on weekdays, 2 gems on Saturday, 5 on Sunday.
    static std::int64_t AmountOfDay(int indexDay);

    void UpdateRewardDailyWeekly();
    void UpdateUIDailyRewardWeekly();
    void _dailyRewardWeekly(bool value, int indexDay);
    void ShowUIOfDayWeekly(int d);
    void UpdateUIGetReward(int index);
    void _CheckGetGem(int Day);
    void ResetRewardDailyWeekly();
    void _CheckNextDay();
    eng::Routine _highLight(eng::Image* image, double time);
    eng::Routine FilledTickChecks(eng::Image* tick);

    void awake() override;
    void fixedUpdate() override;

private:
    // A day's state; while the clock stands in a week before the one the states were
    // written in, every day reads as missed so that nothing is paid twice.
    LDEnumDayBonus state(int day) const;
    void loadStates();
    void saveStates();
    void refresh();
    void showClaimButtons(bool visible);
    void updateLabel();
    eng::GameObject* tilePart(int day, std::size_t child) const;
    eng::Image* tileIcon(int day) const;
    eng::Image* tileTick(int day) const;

    bool isX2Reward = false;
    bool clockBehind_ = false;
    int drawnDay_ = -1;
    eng::RoutineHandle bobbing_;
};

}  // namespace TARN::LUDO
