#include "board/LDDecorations.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Outline.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Wait.h"

namespace TARN::LUDO {

void LDSpriteOutline::update() {
    auto* outline = gameObject()->getOrAdd<eng::Outline>();
    outline->setEnabled(true);
    outline->setEffectColor(color);
    outline->setEffectDistance({outlineSize, -outlineSize});
}

void LDSpriteOutline::onDisable() {
    if (auto* outline = gameObject()->get<eng::Outline>()) outline->setEnabled(false);
}

eng::Routine LDLudoController::Rock() {
    for (;;) {
        if (Anim != nullptr) Anim->setInteger("Rock", eng::Random::shared().range(0, 3));
        co_await eng::Seconds(kEverySeconds);
    }
}

eng::Routine LDZoomButton::Zoom() {
    for (;;) {
        for (eng::Animator* button : lsButtonZoom) {
            if (button != nullptr) button->setBool("RunZoom", true);
            co_await eng::Seconds(4);
            if (button != nullptr) button->setBool("RunZoom", false);
            co_await eng::Seconds(0.5);
        }
        co_await eng::Seconds(2);
    }
}

void LDTextAnimation::update() {
    eng::Vec3 angles = transform().localEulerAngles();
    angles.z = std::fmod(angles.z - 360 * runtime().time().deltaTime() / kTurnSeconds, 360.0);
    transform().setLocalEulerAngles(angles);
}

}  // namespace TARN::LUDO
