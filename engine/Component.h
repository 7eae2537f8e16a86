#pragma once

#include <memory>

#include "engine/Handle.h"
#include "engine/Object.h"

namespace eng {

class Behaviour;
class GameObject;
class Runtime;
class Transform;

// Something attached to a game object. Created only by GameObject::add; lives as long as
// its object unless destroyed on its own.
class Component : public Object {
public:
    Component() = default;
    // Copies belong to no object until attached (see Runtime::instantiate).
    Component(const Component& other) : Object(other) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    Runtime& runtime() const;

    // Destroys this component at the end of the frame, or `delay` scaled seconds later.
    void destroy(double delay = 0);
    // True from the moment its destruction begins.
    bool destroying() const { return dying_; }

private:
    friend class GameObject;
    friend class Runtime;

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    Behaviour* behaviour_ = nullptr;  // this, when it is a behaviour
    Cloner cloner_ = nullptr;         // null when the type cannot be copied
    bool dying_ = false;
};

}  // namespace eng
