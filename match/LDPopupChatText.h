#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace TARN::LUDO {

class LDGameController;

// The phrase picker: the localized phrases when the text table is loaded, the screen's own
// phrases otherwise; the bubbles of phrases fly inside its panel.
class LDPopupChatText : public eng::Behaviour {
public:
    static constexpr int kLocalizedPhrases = 20;

    eng::Animator* Anim = nullptr;
    std::vector<std::string> ListEmoji;
    eng::GameObject* Container = nullptr;
    // A button with a text label; a bubble with a text label.
    eng::GameObject* ButtonTemplate = nullptr;
    eng::GameObject* BubbleTemplate = nullptr;
    eng::Handle<LDGameController> GameController;

    void awake() override;

    // The picker's key of phrase i: "KEY_LUDO_ONLINE_CHAT_TEXT_" and i + 1 in two digits.
    static std::string PhraseKey(int i);
    // What phrase i reads as, on its button and in its bubble alike: the localized phrase
    // while the text table is loaded, else the screen's own; empty past the last one.
    std::string Phrase(int i) const;
    void Load();
    void Show();
    void Close();
    void SendText(int i);
};

}  // namespace TARN::LUDO
