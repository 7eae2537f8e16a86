#pragma once

#include "engine/Behaviour.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

namespace TARN::LUDO {

class LDInfoUserController;

// One avatar of the profile page; tapping it makes it the player's avatar.
class LDButtonChangeAvatarController : public eng::Behaviour {
public:
    eng::Image* AvatarImg = nullptr;
    LDInfoUserController* InfoUserController = nullptr;
    // The screen's "Resources" object when the screen sets none.
    eng::GameObject* Resource = nullptr;
    int AvatarIndex = 0;

    void start() override;

    // Shows the player's current avatar in the preview and refreshes the header.
    void Load();
    void OnClick();
};

}  // namespace TARN::LUDO
