/*
 * Converts points, rotations and scales between an object's own space and the world by recursing
 * through its parents up to the root. The setters for world values take the parent's part out
 * first, so what is stored stays relative to the parent.
 */
#include "engine/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"

namespace eng {

const Transform* Transform::parent() const {
    const GameObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, rotate, then shift: at position (10,0,0) with scale 2 and no turn, (1,0,0) becomes
    // (12,0,0). inverseTransformPoint() undoes these steps in reverse, outermost parent first.
    const Vec3 inParent = localPosition_ + localRotation().rotate(Vec3::scale(localScale_, local));
    const Transform* p = parent();
    return p ? p->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    return Vec3::unscale(localRotation().inverse().rotate(inParent - localPosition_), localScale_);
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 position) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(position) : position;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation() : localRotation();
}

void Transform::setRotation(Quat rotation) {
    const Transform* p = parent();
    setLocalRotation(p ? p->rotation().inverse() * rotation : rotation);
}

void Transform::setUp(Vec3 direction) {
    // Without an x or y part there is no angle about z to take, so the rotation stays as it is.
    if (direction.x == 0 && direction.y == 0) return;
    // (1,0) gives atan2(-1, 0), which is -90 degrees: up turned clockwise onto +x.
    const double degrees = std::atan2(-direction.x, direction.y) * 180 / std::numbers::pi;
    setRotation(Quat::euler({0, 0, degrees}));
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
}

}  // namespace eng
