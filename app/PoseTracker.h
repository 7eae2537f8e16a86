#pragma once

#include <cstdint>
#include <unordered_map>

#include "app/Affine.h"

namespace eng {
class Animator;
}

namespace app {

class Effects;

// How an animator's parameters show: the front end's side of the game's animations. A
// popup with "Open" scales and fades in and out; "RunZoom" pulses; a walking token hops
// and leaves a trail; a kick, a death and a finish burst; the dice wobbles while it rolls;
// the logo rocks by its "Rock" integer. Triggers are consumed as they are acted on.
class PoseTracker {
public:
    struct Pose {
        double scale = 1;
        double alpha = 1;
        double turn = 0;
        // A closed popup is neither drawn nor hit.
        bool hidden = false;
    };

    static constexpr double kOpenSeconds = 0.18;

    // Called once per frame for every animator on screen, `frame` being its object's
    // placement on the canvas.
    Pose advance(eng::Animator& animator, const Affine& frame, double realSeconds,
                 Effects& effects);
    // Forgets the animators not advanced since the previous call.
    void endFrame();

private:
    struct State {
        double open = 0;
        double pulse = 0;
        double running = 0;
        double kicked = -1;
        double dying = -1;
        double winning = -1;
        double rolling = -1;
        double rock = 0;
        double trailClock = 0;
        bool popup = false;
        std::uint64_t seen = 0;
    };

    std::unordered_map<const eng::Animator*, State> states_;
    std::uint64_t frame_ = 1;
};

}  // namespace app
