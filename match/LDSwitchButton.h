#pragma once

#include <array>
#include <string>

#include "engine/Behaviour.h"

namespace eng {
class Image;
}

namespace TARN::LUDO {

// A settings switch drawn from two pictures (0 on, 1 off), redrawn every frame so it
// always shows the stored state.
class LDSwitchButton : public eng::Behaviour {
public:
    // A part of the button's own object, which lives and dies with it.
    eng::Image* ButtonImg = nullptr;
    std::array<std::string, 2> Sprites;

    void awake() override;
    void update() override;

    virtual bool IsOn() const = 0;
    virtual void OnClick() = 0;
};

}  // namespace TARN::LUDO
