/*
 * Fills and opens the popup of a promoted game. UpdateInfoPromotion sets the widgets and keeps the
 * link that PressButtonDownLoad later opens, so it has to run before the button is of use. Whether
 * the popup is open is held in the animator's flag alone.
 */
#include "shell/LDPromotion.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "services/LDServiceHooks.h"
#include "shell/LDLinkOpener.h"

namespace TARN::LUDO {

void LDPromotion::awake() {
    // An animator already on the object is reused; the next line adds one only if there is none.
    if (_anim == nullptr) _anim = gameObject()->get<eng::Animator>();
    if (_anim == nullptr) _anim = gameObject()->add<eng::Animator>();
}

void LDPromotion::UpdateInfoPromotion(const std::string& sprite, const std::string& nameGame,
                                      const std::string& description,
                                      const std::string& linkDownload) {
    if (_iconGameImage) {
        _iconGameImage->setPicture(sprite);
        // Without a picture name the image is switched off.
        _iconGameImage->setEnabled(!sprite.empty());
    }
    if (_nameGameText) _nameGameText->setText(nameGame);
    if (_descriptionText) _descriptionText->setText(description);
    _linkDown = linkDownload;
}

void LDPromotion::PressButtonDownLoad() {
    LDServiceHooks::Play(LDSoundEnum::BUTTON);
    LDLinkOpener::Open(_linkDown);
}

// The button sound plays for closing as well as for opening.
void LDPromotion::Show(bool value) {
    LDServiceHooks::Play(LDSoundEnum::BUTTON);
    if (_anim) _anim->setBool(eng::Animator::kOpen, value);
}

bool LDPromotion::IsOpen() const {
    return _anim && _anim->getBool(eng::Animator::kOpen);
}

}  // namespace TARN::LUDO
