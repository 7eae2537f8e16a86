#include "services/LDAnimatedPopup.h"

#include <utility>

#include "engine/Animator.h"
#include "engine/Text.h"
#include "services/LDServiceHooks.h"

namespace TARN::LUDO {

void LDAnimatedPopup::Show(std::string text) {
    SetOpen(true);
    if (TxtDes) TxtDes->setText(std::move(text));
}

void LDAnimatedPopup::Close() {
    LDServiceHooks::Play(LDSoundEnum::BUTTON);
    SetOpen(false);
}

bool LDAnimatedPopup::IsOpen() const {
    return Anim && Anim->getBool(eng::Animator::kOpen);
}

void LDAnimatedPopup::SetOpen(bool open) {
    if (Anim) Anim->setBool(eng::Animator::kOpen, open);
}

}  // namespace TARN::LUDO
