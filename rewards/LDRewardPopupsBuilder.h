#pragma once

namespace eng {
class GameObject;
}

namespace TARN::LUDO {

class LDPopupDailyRewardManager;
class LDPopupFreeChipManager;
class LDPopupWeeklyBonus;
class LDSpin;
class LDSpinDice;

// The reward popups of the menu as object trees on the 720 x 1280 canvas, each under the
// given parent, with the names the behaviours are wired by and their scene values (the
// prize lists, the wheel's torque range and damping). Each starts closed.
class LDRewardPopupsBuilder {
public:
    static LDSpin* BuildSpin(eng::GameObject* parent);
    static LDSpinDice* BuildSpinDice(eng::GameObject* parent);
    static LDPopupWeeklyBonus* BuildWeeklyBonus(eng::GameObject* parent, eng::GameObject* menuMark);
    static LDPopupDailyRewardManager* BuildDailyReward(eng::GameObject* parent);
    static LDPopupFreeChipManager* BuildFreeChip(eng::GameObject* parent);

    // The sectors of each wheel (degrees of wheel rotation, {Min, Max}), as the wheel's
    // units list them; sector k is under the pointer while the rotation is in its range.
    static constexpr float kWheelSectors[5][5][2] = {
        {{230, 360}, {145, 230}, {123, 145}, {85, 123}, {0, 85}},
        {{275, 360}, {237, 275}, {105, 237}, {85, 105}, {0, 85}},
        {{275, 360}, {145, 275}, {123, 145}, {37, 123}, {0, 37}},
        {{340, 360}, {255, 340}, {123, 255}, {38, 123}, {0, 38}},
        {{255, 360}, {180, 255}, {163, 180}, {38, 163}, {0, 38}},
    };
    // The prizes of the five wheels, five a wheel, in sector order.
    static const int kWheelRewards[25];
    // Torque range and angular damping of the wheels: about six turns over eight seconds.
    static constexpr float kPowerSpinMin = -1800;
    static constexpr float kPowerSpinMax = -1300;
    static constexpr double kWheelAngularDrag = 0.8;
    // None is 1, 5 or 10: the double would pay those in gems while the result says gold.
    static constexpr int kDiceRewards[6] = {20, 30, 50, 100, 200, 500};
};

}  // namespace TARN::LUDO
