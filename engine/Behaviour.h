#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/RoutineHandle.h"

namespace eng {

namespace detail {
struct RoutineTask;
}

// A component with a lifecycle. Override the hooks you need; the order for an object
// that is active when the component is added (or when its scene has been built) is:
// awake, onEnable, then start just before its first fixedUpdate/update, then per frame
// fixedUpdate (zero or more times), update and lateUpdate; onDisable when it is
// disabled or its object deactivated; onDestroy when destroyed (only if it was awake).
// On an inactive object, awake and onEnable wait until the object becomes active.
class Behaviour : public Component {
public:
    Behaviour() = default;
    // A clone keeps the fields and the enabled flag, and starts its own lifecycle.
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

    bool enabled() const { return enabled_; }
    // A disabled behaviour gets no updates; its routines keep running (they stop only
    // when its object is deactivated or destroyed).
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    // Runs the routine at once up to its first wait and then once per frame as its
    // waits end. On an inactive object nothing starts and an empty handle comes back.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool hasRoutines() const { return routines_ != nullptr; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}

    // Which per-frame hooks a type overrides, so that the runtime only calls those.
    enum Hooks : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

private:
    friend class GameObject;
    friend class Runtime;
    friend class Scheduler;

    detail::RoutineTask* routines_ = nullptr;
    std::int32_t slots_[3] = {-1, -1, -1};  // positions in the runtime's per-frame lists
    std::uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;    // onEnable has run and onDisable has not since
    bool queued_ = false;  // added while a scene was being built, awake still to come
    bool startQueued_ = false;
};

}  // namespace eng
