#pragma once

#include "engine/Behaviour.h"
#include "engine/Vec2.h"

namespace eng {

// A body moved by the fixed step: velocity, spin, gravity and damping, no collisions.
// It drives its object's position and its rotation about z. Angles are degrees.
class Rigidbody2D : public Behaviour {
public:
    enum class ForceMode { Force, Impulse };

    static constexpr Vec2 kGravity{0, -9.81};

    double mass() const { return mass_; }
    void setMass(double mass) { mass_ = mass > 0 ? mass : 1e-4; }
    double inertia() const { return inertia_; }
    void setInertia(double inertia) { inertia_ = inertia > 0 ? inertia : 1e-4; }
    double gravityScale() const { return gravityScale_; }
    void setGravityScale(double scale) { gravityScale_ = scale; }
    // Damping: each step divides the velocity by 1 + step length × damping.
    double drag() const { return drag_; }
    void setDrag(double drag) { drag_ = drag; }
    double angularDrag() const { return angularDrag_; }
    void setAngularDrag(double drag) { angularDrag_ = drag; }
    // A kinematic body is moved by code only.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic) { kinematic_ = kinematic; }

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 velocity) { velocity_ = velocity; }
    // Degrees per second, positive anticlockwise.
    double angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(double degreesPerSecond) { angularVelocity_ = degreesPerSecond; }

    // A force acts over the next fixed step; an impulse changes the velocity at once.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // Torque in newton-metres; the spin changes by torque ÷ inertia (radians).
    void addTorque(double torque, ForceMode mode = ForceMode::Force);

    void fixedUpdate() override;

private:
    Vec2 velocity_;
    Vec2 force_;
    double angularVelocity_ = 0;
    double torque_ = 0;
    double mass_ = 1;
    double inertia_ = 1;
    double gravityScale_ = 1;
    double drag_ = 0;
    double angularDrag_ = 0.05;
    bool kinematic_ = false;
};

}  // namespace eng
