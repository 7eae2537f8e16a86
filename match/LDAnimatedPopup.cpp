/*
 * Drives a popup through one animator flag, which is also the sole record of whether it is open.
 * awake binds the animator first, because Show and Close rely on it.
 */
#include "match/LDAnimatedPopup.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"

namespace TARN::LUDO {

void LDAnimatedPopup::awake() {
    if (Anim != nullptr) return;
    Anim = gameObject()->get<eng::Animator>();
    if (Anim == nullptr) Anim = gameObject()->add<eng::Animator>();
}

void LDAnimatedPopup::Show() {
    Anim->setBool(eng::Animator::kOpen, true);
}

void LDAnimatedPopup::Close() {
    Anim->setBool(eng::Animator::kOpen, false);
}

// Answers false while no animator is bound yet.
bool LDAnimatedPopup::IsOpen() const {
    return Anim != nullptr && Anim->getBool(eng::Animator::kOpen);
}

}  // namespace TARN::LUDO
