#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
}

namespace TARN::LUDO {

// The coin shooter of the menu: now and then throws a coin towards its target point.
class LDShotMachineController : public eng::Behaviour {
public:
    static constexpr double kCoinLife = 20;

    eng::Handle<eng::GameObject> Bullet;
    eng::Handle<eng::GameObject> ShotPosition;
    bool isNowShot = false;

    eng::Routine StartShot();
    void Shot();
    void DestroyBullet(eng::GameObject* bullet);

    void awake() override;
};

}  // namespace TARN::LUDO
