/*
 * Forwards a component's requests through gameObject_, so they need a component that is already
 * attached to an object.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace eng {

Transform& Component::transform() const {
    return gameObject_->transform();
}

Runtime& Component::runtime() const {
    return gameObject_->runtime();
}

void Component::destroy(double delay) {
    runtime().destroy(this, delay);
}

}  // namespace eng
