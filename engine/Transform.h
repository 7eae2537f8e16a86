#pragma once

#include "engine/Quat.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace eng {

class GameObject;

// Position, rotation and scale of an object relative to its parent, plus the size of
// its rectangle for the screens (centred on the position). World values are computed
// through the parents on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position) { localPosition_ = position; }
    Vec3 position() const;
    void setPosition(Vec3 position);

    // Euler angles in degrees are the stored form, so turns past 360 can be tweened.
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 degrees) {
        localEuler_ = degrees;
        rotationKnown_ = false;
    }
    Quat localRotation() const {
        if (!rotationKnown_) {
            localRotation_ = Quat::euler(localEuler_);
            rotationKnown_ = true;
        }
        return localRotation_;
    }
    void setLocalRotation(Quat rotation) { setLocalEulerAngles(rotation.toEuler()); }
    Quat rotation() const;
    void setRotation(Quat rotation);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    // The object's y axis in the world; setting it turns the object about z only.
    Vec3 up() const { return rotation().rotate(Vec3::up()); }
    void setUp(Vec3 direction);

    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) { localScale_ = scale; }
    // World scale, ignoring the skew that rotated parents would add.
    Vec3 lossyScale() const;

    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

private:
    const Transform* parent() const;

    GameObject& owner_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    // World positions go through every parent's rotation; the quaternion of the stored
    // angles is kept until they change.
    mutable Quat localRotation_;
    mutable bool rotationKnown_ = false;
    Vec3 localScale_ = Vec3::one();
    Vec2 size_;
};

}  // namespace eng
