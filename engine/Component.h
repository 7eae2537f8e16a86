#pragma once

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

    GameObject* gameObject_ = nullptr;
    Behaviour* behaviour_ = nullptr;  // this, when it is a behaviour
    bool dying_ = false;
};

}  // namespace eng
