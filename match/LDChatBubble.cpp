#include "match/LDChatBubble.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "match/LDPlayerController.h"

namespace TARN::LUDO {

namespace {

eng::Vec3 chatPosition(const LDPlayerController& seat) {
    const eng::GameObject* spot = seat.ChatPosition ? seat.ChatPosition.get() : seat.gameObject();
    return spot->transform().position();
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
        if (auto* picture = bubble->getInChildren<eng::Image>(true)) picture->setPicture(content);
    } else if (auto* label = bubble->getInChildren<eng::Text>(true)) {
        label->setText(content);
    }
    eng::moveTo(bubble, chatPosition(*target), kFlySeconds);
    bubble->destroy(kLifeSeconds);
    return bubble;
}

}  // namespace TARN::LUDO
