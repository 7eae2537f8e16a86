#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"

namespace eng {

// Something the front end draws with a tint: the base of Image and Text.
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    // Whether the pointer hits it (and it hides what lies below from the pointer).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace eng
