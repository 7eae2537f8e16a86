/*
 * Forwards enabled changes and routine control to the runtime and its scheduler.
 */
#include "engine/Behaviour.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace eng {

void Behaviour::setEnabled(bool enabled) {
    // Setting the same value again must not report a change to the runtime.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    runtime().enabledChanged(this);
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    // A behaviour being destroyed is refused too.
    if (!gameObject()->activeInHierarchy() || destroying()) return {};
    return runtime().scheduler().start(this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineHandle handle) {
    runtime().scheduler().stop(handle);
}

void Behaviour::stopAllRoutines() {
    runtime().scheduler().stopAll(this);
}

}  // namespace eng
