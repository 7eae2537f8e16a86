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

void ScrollRect::setContent(GameObject* content) {
    content_ = content;
    scrollToStart();
}

Vec2 ScrollRect::startCentre() const {
    const GameObject* c = content_.get();
    if (c == nullptr) return {};
    // The content's centre where its top-left corner meets the viewport's, on the axes
    // that scroll; a fixed axis keeps the content where the screen put it.
    const Vec2 view = transform().size();
    const Vec2 size = c->transform().size();
    return {horizontal_ ? (size.x - view.x) / 2 : 0.0, vertical_ ? -(size.y - view.y) / 2 : 0.0};
}

Vec2 ScrollRect::contentPosition() const {
    const GameObject* c = content_.get();
    if (c == nullptr) return {};
    const Vec3 p = c->transform().localPosition();
    const Vec2 start = startCentre();
    return {p.x - start.x, p.y - start.y};
}

void ScrollRect::setContentPosition(Vec2 position) {
    GameObject* c = content_.get();
    if (c == nullptr) return;
    const Vec2 range = scrollRange();
    const Vec2 start = startCentre();
    Vec3 p = c->transform().localPosition();
    // Content moves left to show more on the right, up to show more below.
    if (horizontal_) p.x = start.x + std::clamp(position.x, -range.x, 0.0);
    if (vertical_) p.y = start.y + std::clamp(position.y, 0.0, range.y);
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
