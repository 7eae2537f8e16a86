#include "match/LDPopupChatText.h"

#include <cstdio>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "platform/ads/AdsService.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {

void LDPopupChatText::awake() {
    eng::Runtime& rt = runtime();
    if (Anim == nullptr) Anim = gameObject()->add<eng::Animator>();
    if (Container == nullptr) Container = rt.createObject("Container", gameObject());
    if (ButtonTemplate == nullptr) {
        ButtonTemplate = rt.createObject("ButtonText", gameObject());
        ButtonTemplate->add<eng::Button>();
        rt.createObject("Label", ButtonTemplate)->add<eng::Text>();
        ButtonTemplate->setActive(false);
    }
    if (BubbleTemplate == nullptr) {
        BubbleTemplate = rt.createObject("BubbleText", gameObject());
        rt.createObject("Label", BubbleTemplate)->add<eng::Text>();
        BubbleTemplate->setActive(false);
    }
}

std::string LDPopupChatText::PhraseKey(int i) {
    char key[40];
    std::snprintf(key, sizeof key, "KEY_LUDO_ONLINE_CHAT_TEXT_%02d", i + 1);
    return key;
}

void LDPopupChatText::Load() {
    auto add = [this](int index, std::string label) {
        eng::GameObject* button = eng::instantiate(*ButtonTemplate, Container);
        button->setActive(true);
        if (auto* text = button->getInChildren<eng::Text>(true)) text->setText(std::move(label));
        button->get<eng::Button>()->addListener([this, index] { SendText(index); });
    };
    const bool localized = Localized && Localized(PhraseKey(0)).has_value();
    if (localized) {
        for (int i = 0; i < kLocalizedPhrases; ++i) add(i, Localized(PhraseKey(i)).value_or(""));
        return;
    }
    for (std::size_t i = 0; i < ListEmoji.size(); ++i) add(static_cast<int>(i), ListEmoji[i]);
}

void LDPopupChatText::Show() {
    Anim->setBool(eng::Animator::kOpen, true);
}

void LDPopupChatText::Close() {
    Anim->setBool(eng::Animator::kOpen, false);
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Top);
}

void LDPopupChatText::SendText(int i) {
    if (GameController != nullptr)
        if (LDGameLogicController* game = GameController->GetGameLogicController())
            game->SendText(i);
    Close();
}

}  // namespace TARN::LUDO
