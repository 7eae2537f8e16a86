/*
 * Copies a coin template and throws the copy at a target point, either once, a second after
 * waking, or again and again at random pauses. Waking starts the single routine that times the
 * shots, and each shot also books the removal of its coin.
 */
#include "rewards/LDShotMachineController.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Rigidbody2D.h"
#include "engine/Runtime.h"
#include "engine/Wait.h"

namespace TARN::LUDO {

void LDShotMachineController::awake() {
    startRoutine(StartShot());
}

eng::Routine LDShotMachineController::StartShot() {
    if (isNowShot) {
        co_await eng::Seconds(1);
        Shot();
        co_return;
    }
    for (;;) {
        co_await eng::Seconds(eng::Random::shared().range(10, 20));
        Shot();
    }
}

void LDShotMachineController::Shot() {
    if (!Bullet || !ShotPosition) return;
    eng::GameObject* self = gameObject();
    eng::GameObject* coin = eng::instantiate(*Bullet, self->transform().position(), self);
    coin->transform().setLocalEulerAngles({});
    coin->setActive(true);
    if (auto* body = coin->get<eng::Rigidbody2D>()) {
        // The impulse is the offset times the mass, so the start speed equals the offset whatever
        // the coin weighs: a target 3 units away gives 3 units a second.
        const eng::Vec3 to = ShotPosition->transform().position() - self->transform().position();
        body->addForce(eng::Vec2{to.x, to.y} * body->mass(), eng::Rigidbody2D::ForceMode::Impulse);
    }
    DestroyBullet(coin);
}

void LDShotMachineController::DestroyBullet(eng::GameObject* bullet) {
    bullet->destroy(kCoinLife);
}

}  // namespace TARN::LUDO
