#include "engine/Button.h"

#include <cmath>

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
    // Children draw over their parents and later siblings over earlier ones, so the last
    // hit in depth-first order is the one on top. A hit graphic inside a button (its
    // icon) presses that button, like the button itself; any other hides what is below.
    Button* hit = nullptr;
    for (std::size_t i = 0; i < runtime.rootCount(); ++i) {
        runtime.root(i)->visit(false, [&](const GameObject& o) {
            const Button* own = o.get<Button>();
            const Graphic* graphic = o.get<Graphic>();
            const bool blocks =
                (own && own->isActiveAndEnabled()) ||
                (graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget());
            if (!blocks || !rectContains(o, point)) return true;
            hit = nullptr;
            for (const GameObject* up = &o; up != nullptr && !hit; up = up->parent()) {
                if (Button* b = up->get<Button>(); b && b->isActiveAndEnabled()) hit = b;
            }
            return true;
        });
    }
    return hit;
}

}  // namespace eng
