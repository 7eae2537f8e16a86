/*
 * Offers ready-made phrases as buttons and passes the chosen index to the game on show. awake
 * prepares the templates and the fallback phrases, then Load makes one button per phrase with its
 * label from Phrase. Only the index is sent, never the words. Whether the text table is loaded
 * decides both how many phrases there are and where their wording comes from.
 */
#include "match/LDPopupChatText.h"

#include <cstdio>

#include "data/LDKeyValueJson.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "match/LDChatPickerLayout.h"
#include "match/LDGameController.h"
#include "match/LDGameLogicController.h"
#include "platform/ads/AdsService.h"
#include "services/LDAdsManager.h"

namespace TARN::LUDO {

// Fallback phrases are read only while ListEmoji is empty, so a list set beforehand is kept.
// Children without a text are skipped and take no index.
void LDPopupChatText::awake() {
    // The screen's picker when it lays one out, else bare parts for headless runs.
    eng::Runtime& rt = runtime();
    eng::GameObject& popup = *gameObject();
    if (Anim == nullptr) Anim = LDChatPickerLayout::Animator(popup);
    if (Container == nullptr) Container = LDChatPickerLayout::Container(popup);
    if (ButtonTemplate == nullptr) ButtonTemplate = popup.findChild("ButtonText");
    if (ButtonTemplate == nullptr) {
        ButtonTemplate = rt.createObject("ButtonText", gameObject());
        ButtonTemplate->add<eng::Button>();
        rt.createObject("Label", ButtonTemplate)->add<eng::Text>();
        ButtonTemplate->setActive(false);
    }
    if (BubbleTemplate == nullptr) BubbleTemplate = popup.findChild("BubbleText");
    if (BubbleTemplate == nullptr) {
        BubbleTemplate = rt.createObject("BubbleText", gameObject());
        rt.createObject("Label", BubbleTemplate)->add<eng::Text>();
        BubbleTemplate->setActive(false);
    }
    // The screen's own phrases are the texts of "Phrases", in index order.
    if (const eng::GameObject* list = popup.findChild("Phrases");
        list != nullptr && ListEmoji.empty())
        for (std::size_t i = 0; i < list->childCount(); ++i)
            if (const auto* phrase = list->child(i)->get<eng::Text>())
                ListEmoji.push_back(phrase->text());
    LDChatPickerLayout::WireClose(popup, [this] { Close(); });
}

std::string LDPopupChatText::PhraseKey(int i) {
    char key[40];
    // Phrase 0 gives a key ending in 01 and phrase 19 one ending in 20. The prefix has 26
    // characters, so even an eleven-character number and the closing null need 38 of the 40 bytes.
    std::snprintf(key, sizeof key, "KEY_LUDO_ONLINE_CHAT_TEXT_%02d", i + 1);
    return key;
}

std::string LDPopupChatText::Phrase(int i) const {
    // The table's status is asked on each call, so the source can change between two calls. With
    // the table loaded, indexes 0 to 19 are valid; any other gives an empty string before a key is
    // built.
    if (LDKeyValueJson::GetStatusLanguages())
        return i >= 0 && i < kLocalizedPhrases ? LDKeyValueJson::GetValue(PhraseKey(i)) : "";
    return i >= 0 && static_cast<std::size_t>(i) < ListEmoji.size()
               ? ListEmoji[static_cast<std::size_t>(i)]
               : "";
}

void LDPopupChatText::Load() {
    const bool localized = LDKeyValueJson::GetStatusLanguages();
    // The count must follow the same choice as Phrase, or buttons would be missing or blank. It
    // and the labels are fixed here; a table loaded later does not change buttons already made.
    const int count = localized ? kLocalizedPhrases : static_cast<int>(ListEmoji.size());
    for (int i = 0; i < count; ++i) {
        eng::GameObject* button = eng::instantiate(*ButtonTemplate, Container);
        button->setActive(true);
        LDChatPickerLayout::Place(*button, i, count, *Container);
        if (auto* text = button->getInChildren<eng::Text>(true)) text->setText(Phrase(i));
        button->get<eng::Button>()->addListener([this, i] { SendText(i); });
    }
}

void LDPopupChatText::Show() {
    Anim->setBool(eng::Animator::kOpen, true);
}

void LDPopupChatText::Close() {
    Anim->setBool(eng::Animator::kOpen, false);
    // Closing is also the moment the top banner is asked for again, whether a phrase was sent or
    // not.
    LDAdsManager::ShowBannerIfAllowed(ludo::ads::BannerPosition::Top);
}

void LDPopupChatText::SendText(int i) {
    if (GameController != nullptr)
        if (LDGameLogicController* game = GameController->GetGameLogicController())
            game->SendText(i);
    // Runs even when there was no game to send to, so a press always dismisses the picker.
    Close();
}

}  // namespace TARN::LUDO
