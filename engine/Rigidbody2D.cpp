/*
 * Collects forces and torques until the fixed step turns them into velocity and then into
 * movement, while impulses change the velocity at once.
 */
#include "engine/Rigidbody2D.h"

#include <numbers>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace eng {

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;

}  // namespace

void Rigidbody2D::addForce(Vec2 force, ForceMode mode) {
    if (mode == ForceMode::Impulse) {
        velocity_ = velocity_ + force * (1 / mass_);
    } else {
        force_ = force_ + force;
    }
}

void Rigidbody2D::addTorque(double torque, ForceMode mode) {
    if (mode == ForceMode::Impulse) {
        angularVelocity_ += torque / inertia_ * kDegrees;
    } else {
        torque_ += torque;
    }
}

void Rigidbody2D::fixedUpdate() {
    if (kinematic_) return;
    const double dt = runtime().time().fixedDeltaTime();
    // Velocity changes before position, so the move uses the new value: from rest, with a step of
    // 0.02 and gravity alone, the velocity becomes -0.1962 and the body falls 0.003924.
    velocity_ = velocity_ + (kGravity * gravityScale_ + force_ * (1 / mass_)) * dt;
    // Dividing, unlike multiplying by 1 - dt * drag, cannot reverse the velocity under large
    // damping.
    velocity_ = velocity_ * (1 / (1 + dt * drag_));
    angularVelocity_ += torque_ / inertia_ * kDegrees * dt;
    angularVelocity_ /= 1 + dt * angularDrag_;
    force_ = {};
    torque_ = 0;

    Transform& t = transform();
    t.setPosition(t.position() + Vec3{velocity_.x, velocity_.y, 0} * dt);
    Vec3 euler = t.localEulerAngles();
    euler.z += angularVelocity_ * dt;
    t.setLocalEulerAngles(euler);
}

}  // namespace eng
