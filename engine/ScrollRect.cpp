#include "engine/ScrollRect.h"

#include <algorithm>

namespace eng {

Vec2 ScrollRect::scrollRange() const {
    const GameObject* c = content_.get();
    if (c == nullptr) return {};
    const Vec2 view = transform().size();
    const Vec2 size = c->transform().size();
    return {std::max(0.0, size.x - view.x), std::max(0.0, size.y - view.y)};
}

Vec2 ScrollRect::contentPosition() const {
    const GameObject* c = content_.get();
    if (c == nullptr) return {};
    const Vec3 p = c->transform().localPosition();
    return {p.x, p.y};
}

void ScrollRect::setContentPosition(Vec2 position) {
    GameObject* c = content_.get();
    if (c == nullptr) return;
    const Vec2 range = scrollRange();
    Vec3 p = c->transform().localPosition();
    // Content moves left to show more on the right, up to show more below.
    if (horizontal_) p.x = std::clamp(position.x, -range.x, 0.0);
    if (vertical_) p.y = std::clamp(position.y, 0.0, range.y);
    c->transform().setLocalPosition(p);
}

Vec2 ScrollRect::normalizedPosition() const {
    const Vec2 range = scrollRange();
    const Vec2 p = contentPosition();
    return {range.x > 0 ? -p.x / range.x : 0, range.y > 0 ? 1 - p.y / range.y : 1};
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
    const Vec2 range = scrollRange();
    setContentPosition({-std::clamp(position.x, 0.0, 1.0) * range.x,
                        (1 - std::clamp(position.y, 0.0, 1.0)) * range.y});
}

}  // namespace eng
