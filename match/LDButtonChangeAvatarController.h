#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

namespace TARN::LUDO {

class LDInfoUserController;

// One avatar of the profile page; tapping it makes it the player's avatar.
class LDButtonChangeAvatarController : public eng::Behaviour {
public:
    eng::Handle<eng::Image> AvatarImg;
    eng::Handle<LDInfoUserController> InfoUserController;
    // The screen's "Resources" object when the screen sets none.
    eng::Handle<eng::GameObject> Resource;
    int AvatarIndex = 0;

    void start() override;

    // Shows the player's current avatar in the preview and refreshes the header.
    void Load();
    void OnClick();
};

}  // namespace TARN::LUDO
