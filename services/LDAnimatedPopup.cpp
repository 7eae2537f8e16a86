/*
 * Opens and closes popups by setting one flag on an animator, which awake finds or adds. Until
 * there is an animator, opening does nothing and IsOpen answers false.
 */
#include "services/LDAnimatedPopup.h"

#include <utility>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "services/LDServiceHooks.h"

namespace TARN::LUDO {

void LDAnimatedPopup::awake() {
    if (Anim != nullptr) return;
    Anim = gameObject()->get<eng::Animator>();
    if (Anim == nullptr) Anim = gameObject()->add<eng::Animator>();
}

void LDAnimatedPopup::Show() {
    SetOpen(true);
}

void LDAnimatedPopup::Show(std::string text) {
    // Calls SetOpen rather than Show(), so an override of Show() can't write its own text.
    SetOpen(true);
    if (TxtDes) TxtDes->setText(std::move(text));
}

void LDAnimatedPopup::Close() {
    SetOpen(false);
}

bool LDAnimatedPopup::IsOpen() const {
    return Anim && Anim->getBool(eng::Animator::kOpen);
}

void LDAnimatedPopup::SetOpen(bool open) {
    if (Anim) Anim->setBool(eng::Animator::kOpen, open);
}

void LDMessagePopup::Close() {
    LDServiceHooks::Play(LDSoundEnum::BUTTON);
    LDAnimatedPopup::Close();
}

}  // namespace TARN::LUDO
