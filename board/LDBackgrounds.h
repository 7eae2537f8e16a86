#pragma once

#include "board/LDSkinLoaders.h"
#include "engine/Behaviour.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

namespace TARN::LUDO {

// Shows the day or the night picture by the style manager's background, when made and,
// with isUpdate, every frame.
class LDBackgroundManager : public eng::Behaviour {
public:
    // The backdrop's own pictures, which live and die with it.
    eng::GameObject* Day = nullptr;
    eng::GameObject* Night = nullptr;
    bool isUpdate = false;

    void start() override { Show(); }
    void update() override {
        if (isUpdate) Show();
    }
    void Show();
};

// Sets the screen background from the skin (and the time of day for the classic look)
// when made.
class LDChangeBGManager : public eng::Behaviour {
public:
    // The backdrop under this object, which lives and dies with it.
    eng::Image* BG = nullptr;
    LDLoadSkinBG objectSkinBG = LDLoadSkinBG::Standard();

    void start() override;
};

}  // namespace TARN::LUDO
