#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Vec2.h"

namespace eng {

// An outline drawn around the object's graphic (text or image), shown while enabled.
class Outline : public Behaviour {
public:
    Color effectColor() const { return effectColor_; }
    void setEffectColor(Color color) { effectColor_ = color; }
    Vec2 effectDistance() const { return effectDistance_; }
    void setEffectDistance(Vec2 distance) { effectDistance_ = distance; }

private:
    Color effectColor_ = Color::black().withAlpha(0.5f);
    Vec2 effectDistance_{1, -1};
};

}  // namespace eng
