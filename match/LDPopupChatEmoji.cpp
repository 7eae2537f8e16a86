#include "match/LDPopupChatEmoji.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "platform/ads/AdsService.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {

void LDPopupChatEmoji::awake() {
    eng::Runtime& rt = runtime();
    if (Anim == nullptr) Anim = gameObject()->add<eng::Animator>();
    if (Container == nullptr) Container = rt.createObject("Container", gameObject());
    if (ButtonTemplate == nullptr) {
        ButtonTemplate = rt.createObject("ButtonEmoji", gameObject());
        ButtonTemplate->add<eng::Button>();
        ButtonTemplate->add<eng::Image>();
        rt.createObject("Emoji", ButtonTemplate)->add<eng::Image>();
        ButtonTemplate->setActive(false);
    }
    if (BubbleTemplate == nullptr) {
        BubbleTemplate = rt.createObject("BubbleEmoji", gameObject());
        BubbleTemplate->add<eng::Image>();
        BubbleTemplate->setActive(false);
    }
}

void LDPopupChatEmoji::Load() {
    for (std::size_t i = 0; i < ListEmoji.size(); ++i) {
        eng::GameObject* button = eng::instantiate(*ButtonTemplate, Container);
        button->setActive(true);
        const std::vector<eng::Image*> pictures = button->getAllInChildren<eng::Image>(true);
        if (pictures.size() > 1) pictures[1]->setPicture(ListEmoji[i]);
        const int index = static_cast<int>(i);
        button->get<eng::Button>()->addListener([this, index] { SendEmoji(index); });
    }
}

void LDPopupChatEmoji::Show() {
    Anim->setBool(eng::Animator::kOpen, true);
}

void LDPopupChatEmoji::Close() {
    Anim->setBool(eng::Animator::kOpen, false);
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Top);
}

void LDPopupChatEmoji::SendEmoji(int i) {
    if (GameController != nullptr)
        if (LDGameLogicController* game = GameController->GetGameLogicController())
            game->SendEmoji(i);
    Close();
}

}  // namespace TARN::LUDO
