#pragma once

#include "engine/Behaviour.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace TARN::LUDO {

// A background choice (day or night): white when it is the current background, grey
// otherwise, redrawn every frame.
class LDButtonChangeSkinController : public eng::Behaviour {
public:
    // Parts of the button's own object, which live and die with it.
    eng::Image* ButtonImg = nullptr;
    eng::Button* Button = nullptr;
    // The background number this button selects; an unknown number selects the day.
    int IndexSkin = 0;

    void awake() override;
    void update() override;

    void OnClick();
};

}  // namespace TARN::LUDO
