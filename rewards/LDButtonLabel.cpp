/*
 * Sets a button's label through the text on its first child, and does nothing if the button, that
 * child or its text is missing.
 */
#include "rewards/LDButtonLabel.h"

#include <utility>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

namespace TARN::LUDO {

void LDButtonLabel::Set(eng::Button* button, std::string label) {
    if (!button) return;
    eng::GameObject* first = button->gameObject()->child(0);
    if (auto* text = first ? first->get<eng::Text>() : nullptr) text->setText(std::move(label));
}

}  // namespace TARN::LUDO
