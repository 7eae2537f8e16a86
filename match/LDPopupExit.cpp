/*
 * Shows an exit question whose wording depends on where the player is leaving from. Load sets the
 * wording and Show opens the popup; Show does not touch the text, so Load has to come first.
 */
#include "match/LDPopupExit.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDPopupExit::awake() {
    if (Anim == nullptr) Anim = gameObject()->getOrAdd<eng::Animator>();
    if (TxtDes == nullptr) TxtDes = gameObject()->childOrNew("TxtDes")->getOrAdd<eng::Text>();
}

std::string LDPopupExit::Text(ExitNotifyEnum notifyEnum) {
    switch (notifyEnum) {
        case ExitNotifyEnum::OFFLINE:
            return "Let finish this game please!";
        case ExitNotifyEnum::ONLINE:
            return "Do you really want to exit?\nExit game will lose!";
        case ExitNotifyEnum::MENU:
            return "Do you really\nwant to exit game?";
    }
    // Reached only by a value outside the three cases; the popup's text is then empty.
    return {};
}

void LDPopupExit::Load(ExitNotifyEnum notifyEnum) {
    TxtDes->setText(Text(notifyEnum));
}

void LDPopupExit::Show() {
    Anim->setBool(eng::Animator::kOpen, true);
}

void LDPopupExit::Close() {
    // The wording stays in the label, so reopening without Load shows the previous question.
    Anim->setBool(eng::Animator::kOpen, false);
}

}  // namespace TARN::LUDO
