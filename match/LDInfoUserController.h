#pragma once

#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The menu header: the player's name, avatar, chips and gems. Chips and gems are redrawn
// every frame, so rewards and purchases show at once.
class LDInfoUserController : public eng::Behaviour {
public:
    // The header bar's own parts, which live and die with it.
    eng::Text* NameMenu = nullptr;
    eng::Image* AvatarMenu = nullptr;
    eng::Text* ChipMenu = nullptr;
    eng::Text* GemMenu = nullptr;
    // The screen's "Resources" object when the screen sets none; avatars are group 1.
    eng::Handle<eng::GameObject> Resource;

    // Loads an external avatar picture into the image; installed by the cloud account.
    static inline eng::PerGame<std::function<void(eng::Image*, const std::string& link)>>
        LoadAvatarLink;

    // The built-in avatar picture of that number.
    static std::string AvatarPicture(const eng::GameObject* resource, int avatar);

    void start() override;
    void update() override;

    // Name and avatar again, after the profile changed them.
    void Load();

private:
    void drawBalances();
};

}  // namespace TARN::LUDO
