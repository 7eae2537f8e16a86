/*
 * Offers the stickers as buttons and passes the chosen index to the game on show. awake finds or
 * builds the templates and collects the picture names, Load turns those names into buttons, and
 * Show and Close switch the animator's open flag. Load therefore needs awake to have finished. The
 * index sent is a position in ListEmoji.
 */
#include "match/LDPopupChatEmoji.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"
#include "match/LDChatPickerLayout.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "platform/ads/AdsService.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {

// Parts and names that are already set are kept. A child of "Emojis" without an image is skipped
// and takes no index: if the second of three has none, the third becomes index 1.
void LDPopupChatEmoji::awake() {
    // The screen's picker when it lays one out, else bare parts for headless runs.
    eng::Runtime& rt = runtime();
    eng::GameObject& popup = *gameObject();
    if (Anim == nullptr) Anim = LDChatPickerLayout::Animator(popup);
    if (Container == nullptr) Container = LDChatPickerLayout::Container(popup);
    if (ButtonTemplate == nullptr) ButtonTemplate = popup.findChild("ButtonEmoji");
    if (ButtonTemplate == nullptr) {
        ButtonTemplate = rt.createObject("ButtonEmoji", gameObject());
        ButtonTemplate->add<eng::Button>();
        ButtonTemplate->add<eng::Image>();
        rt.createObject("Emoji", ButtonTemplate)->add<eng::Image>();
        // The template stays hidden; only its copies are switched on.
        ButtonTemplate->setActive(false);
    }
    if (BubbleTemplate == nullptr) BubbleTemplate = popup.findChild("BubbleEmoji");
    if (BubbleTemplate == nullptr) {
        BubbleTemplate = rt.createObject("BubbleEmoji", gameObject());
        BubbleTemplate->add<eng::Image>();
        BubbleTemplate->setActive(false);
    }
    // The screen lists the stickers as the pictures of "Emojis", in index order.
    if (const eng::GameObject* list = popup.findChild("Emojis");
        list != nullptr && ListEmoji.empty())
        for (std::size_t i = 0; i < list->childCount(); ++i)
            if (const auto* picture = list->child(i)->get<eng::Image>())
                ListEmoji.push_back(picture->picture());
    LDChatPickerLayout::WireClose(popup, [this] { Close(); });
}

void LDPopupChatEmoji::Load() {
    // Earlier buttons are not removed, so a second call would add a second set.
    for (std::size_t i = 0; i < ListEmoji.size(); ++i) {
        eng::GameObject* button = eng::instantiate(*ButtonTemplate, Container);
        button->setActive(true);
        LDChatPickerLayout::Place(*button, static_cast<int>(i), static_cast<int>(ListEmoji.size()),
                                  *Container);
        const std::vector<eng::Image*> pictures = button->getAllInChildren<eng::Image>(true);
        // The first picture is the button's own background, the second the sticker. A button with
        // fewer than two pictures keeps its look.
        if (pictures.size() > 1) pictures[1]->setPicture(ListEmoji[i]);
        const int index = static_cast<int>(i);
        // The index is captured by value, so each button keeps its own number after the loop ends.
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
    // Without a controller or a running game nothing is sent, but the picker still closes.
    if (GameController != nullptr)
        if (LDGameLogicController* game = GameController->GetGameLogicController())
            game->SendEmoji(i);
    Close();
}

}  // namespace TARN::LUDO
