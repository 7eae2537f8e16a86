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

// The emoji picker: one button per emoji picture; the bubbles of emoji fly inside its panel.
class LDPopupChatEmoji : public eng::Behaviour {
public:
    // The picker's own parts and templates, which live and die with it.
    eng::Animator* Anim = nullptr;
    // Picture names.
    std::vector<std::string> ListEmoji;
    eng::GameObject* Container = nullptr;
    // A button whose second picture shows the emoji; a bubble with one picture.
    eng::GameObject* ButtonTemplate = nullptr;
    eng::GameObject* BubbleTemplate = nullptr;
    eng::Handle<LDGameController> GameController;

    void awake() override;

    void Load();
    void Show();
    void Close();
    void SendEmoji(int i);
};

}  // namespace TARN::LUDO
