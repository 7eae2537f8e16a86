#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// Puts the localized texts into the menu's fixed labels when the menu starts; without a
// loaded text table the labels keep the texts the screen gave them.
class LDInitTextMainMenu : public eng::Behaviour {
public:
    // Each label and the key of its text.
    std::vector<std::pair<eng::Handle<eng::Text>, std::string>> Labels;

    // Every text under `root` (inactive ones too) that the screen gave a localization key.
    void CollectLabels(const eng::GameObject& root);
    void InitText();
    void start() override { InitText(); }
};

}  // namespace TARN::LUDO
