/*
 * Builds a chat bubble from a template, fills in its picture or phrase, and sends it from one
 * seat's chat position to another's. The flight and the removal are both scheduled before
 * returning, so the caller has nothing to clean up.
 */
#include "match/LDChatBubble.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "match/LDPlayerController.h"

namespace TARN::LUDO {

namespace {

// A seat without a chat position of its own uses the seat object's position.
eng::Vec3 chatPosition(const LDPlayerController& seat) {
    const eng::GameObject* spot = seat.ChatPosition ? seat.ChatPosition.get() : seat.gameObject();
    return spot->transform().position();
}

void mirrorVertically(eng::GameObject& object) {
    eng::Vec3 scale = object.transform().localScale();
    scale.y = -scale.y;
    object.transform().setLocalScale(scale);
}

}  // namespace

eng::GameObject* LDChatBubble::Fly(const eng::GameObject* bubbleTemplate, eng::GameObject* panel,
                                   const LDPlayerController* owner,
                                   const LDPlayerController* target, const std::string& content,
                                   bool emoji) {
    if (bubbleTemplate == nullptr || owner == nullptr || target == nullptr) return nullptr;
    eng::GameObject* bubble = eng::instantiate(*bubbleTemplate, chatPosition(*owner), panel);
    bubble->setActive(true);
    if (emoji) {
        // The sticker is the innermost picture: a laid-out bubble draws its balloon behind it.
        const std::vector<eng::Image*> pictures = bubble->getAllInChildren<eng::Image>(true);
        // getAllInChildren is given true and the last picture found is taken as the innermost.
        if (!pictures.empty()) pictures.back()->setPicture(content);
    } else if (auto* label = bubble->getInChildren<eng::Text>(true)) {
        label->setText(content);
    }
    // A bubble below its seat hangs from it: the balloon turned upside down, what it shows
    // turned back upright.
    if (const eng::Vec3 spot = chatPosition(*target); spot.y < target->transform().position().y) {
        // The two flips cancel for the content: a parent y scale of -1 times a child's -1 is 1,
        // while the balloon stays flipped.
        mirrorVertically(*bubble);
        for (std::size_t i = 0; i < bubble->childCount(); ++i) mirrorVertically(*bubble->child(i));
    }
    eng::moveTo(bubble, chatPosition(*target), kFlySeconds);
    // The lifetime includes the flight: 3.2 s less 1.2 s leaves the bubble 2 s at the target.
    bubble->destroy(kLifeSeconds);
    return bubble;
}

}  // namespace TARN::LUDO
