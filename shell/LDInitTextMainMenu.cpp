/*
 * CollectLabels remembers each keyed label, and InitText later writes the texts by key. Collecting
 * has to come before start, which fills only the labels gathered so far.
 */
#include "shell/LDInitTextMainMenu.h"

#include "data/LDKeyValueJson.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDInitTextMainMenu::CollectLabels(const eng::GameObject& root) {
    for (eng::Text* text : root.getAllInChildren<eng::Text>(true))
        if (!text->key().empty()) Labels.emplace_back(text, text->key());
}

void LDInitTextMainMenu::InitText() {
    if (!LDKeyValueJson::GetStatusLanguages()) return;
    for (auto& [label, key] : Labels)
        if (label) label->setText(LDKeyValueJson::GetValue(key));
}

}  // namespace TARN::LUDO
