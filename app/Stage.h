#pragma once

#include "app/DrawList.h"
#include "app/Effects.h"
#include "app/PoseTracker.h"

namespace app {

// What is on screen this frame, without drawing it: the draw list with the animator poses
// applied, and the particles. Headless runs keep one too, so clicks by position and
// closed popups behave as in the window.
class Stage {
public:
    void update(const eng::Runtime& runtime, double realSeconds) {
        effects_.advance(realSeconds);
        list_.collect(runtime, &poses_, &effects_, realSeconds);
    }
    const DrawList& drawList() const { return list_; }
    const Effects& effects() const { return effects_; }

private:
    DrawList list_;
    PoseTracker poses_;
    Effects effects_;
};

}  // namespace app
