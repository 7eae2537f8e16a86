#include "engine/Button.h"

#include <cmath>

#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Runtime.h"

namespace eng {

namespace {

bool rectContains(const GameObject& object, Vec2 point) {
    const Transform& t = object.transform();
    const Vec3 centre = t.position();
    const Vec3 scale = t.lossyScale();
    const double halfWidth = std::abs(t.size().x * scale.x) / 2;
    const double halfHeight = std::abs(t.size().y * scale.y) / 2;
    return std::abs(point.x - centre.x) <= halfWidth && std::abs(point.y - centre.y) <= halfHeight;
}

}  // namespace

bool Button::click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) listener();
    return true;
}

bool Button::contains(Vec2 point) const {
    return rectContains(*gameObject(), point);
}

Button* Button::topmostAt(const Runtime& runtime, Vec2 point) {
    // The last hit in draw order is the one on top. A hit graphic inside a button (its
    // icon) presses that button, like the button itself; any other hides what is below.
    Button* hit = nullptr;
    for (const GameObject* o : drawList(runtime)) {
        const Button* own = o->get<Button>();
        const Graphic* graphic = o->get<Graphic>();
        const bool blocks = (own && own->isActiveAndEnabled()) ||
                            (graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget());
        if (!blocks || !rectContains(*o, point)) continue;
        hit = nullptr;
        for (const GameObject* up = o; up != nullptr && !hit; up = up->parent()) {
            if (Button* b = up->get<Button>(); b && b->isActiveAndEnabled()) hit = b;
        }
    }
    return hit;
}

}  // namespace eng
