#pragma once

#include "engine/Behaviour.h"

namespace eng {
class GameObject;
}

namespace TARN::LUDO {

// The coin shooter of the menu: now and then throws a coin towards its target point.
class LDShotMachineController : public eng::Behaviour {
public:
    static constexpr double kCoinLife = 20;

    eng::GameObject* Bullet = nullptr;
    eng::GameObject* ShotPosition = nullptr;
    bool isNowShot = false;

    eng::Routine StartShot();
    void Shot();
    void DestroyBullet(eng::GameObject* bullet);

    void awake() override;
};

}  // namespace TARN::LUDO
