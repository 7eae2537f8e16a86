/*
 * Turns the parameters and triggers of each animator into a Pose for one frame, keeping a State
 * per animator under its address. Within advance, the booleans are read first, then triggers start
 * one-shot timers, then the running timers are mixed into the pose by multiplying scale and alpha
 * and adding to the turn. The timers move on only afterwards, so an effect's first frame shows its
 * start. endFrame has to follow all of a frame's advance calls, because it drops every state not
 * stamped in that frame.
 */
#include "app/PoseTracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Effects.h"
#include "engine/Animator.h"

namespace app {

namespace {

constexpr eng::Color kGold{1.0f, 0.82f, 0.2f, 1};
constexpr eng::Color kWhite{1, 1, 1, 0.9f};
constexpr double kBurstSeconds = 0.45;
constexpr double kRollSeconds = 0.6;

// Clamps at the target, so it never overshoots: from 0.95 towards 1 with a step of 0.1 gives 1,
// not 1.05.
double approach(double value, double target, double step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

// Overshoots a little past 1 before settling: the popping look of a popup.
double outBack(double t) {
    const double s = 1.70158;
    const double u = t - 1;
    return 1 + (s + 1) * u * u * u + s * u * u;
}

// Counts a one-shot timer up from 0 while it runs; -1 when idle.
void tick(double& timer, double seconds, double length) {
    if (timer < 0) return;
    timer += seconds;
    if (timer >= length) timer = -1;
}

}  // namespace

PoseTracker::Pose PoseTracker::advance(eng::Animator& animator, const Affine& frame,
                                       double realSeconds, Effects& effects) {
    State& s = states_[&animator];
    s.seen = frame_;
    const eng::Vec2 at{frame.tx, frame.ty};
    Pose pose;

    if (animator.hasBool(eng::Animator::kOpen)) {
        const bool open = animator.getBool(eng::Animator::kOpen);
        // A popup first seen opens from closed.
        s.popup = true;
        s.open = approach(s.open, open ? 1 : 0, realSeconds / kOpenSeconds);
        // A popup just told to open may still stand at 0, so it is hidden only when it is also
        // meant to be closed.
        pose.hidden = s.open <= 0 && !open;
        pose.alpha = s.open;
        pose.scale = 0.8 + 0.2 * (open ? outBack(s.open) : s.open);
    }

    if (animator.getBool("RunZoom")) {
        s.pulse += realSeconds;
        pose.scale *= 1 + 0.08 * std::sin(2 * std::numbers::pi * s.pulse / 0.8);
    } else {
        s.pulse = 0;
    }

    if (animator.consumeTrigger("Run")) s.running = 1;
    // Read after "Run", so when both are pending in one frame the token ends up standing.
    if (animator.consumeTrigger("Idle") || animator.consumeTrigger("Start")) s.running = 0;
    if (animator.consumeTrigger("Kick")) {
        s.kicked = 0;
        effects.burst(at, kWhite, 12, Effects::Shape::Dot);
    }
    if (animator.consumeTrigger("Die")) s.dying = 0;
    if (animator.consumeTrigger("Win")) {
        s.winning = 0;
        effects.burst(at, kGold, 10, Effects::Shape::Star);
    }
    if (animator.consumeTrigger("Scale")) s.rolling = 0;
    animator.consumeTrigger("Normal");
    animator.consumeTrigger("Visible");
    animator.consumeTrigger("End");

    if (s.running > 0) {
        s.trailClock += realSeconds;
        pose.scale *= 1 + 0.12 * std::abs(std::sin(s.trailClock * 2 * std::numbers::pi / 0.3));
        if (s.trailClock >= 0.04) {
            s.trailClock = 0;
            effects.trail(at, kWhite);
        }
    }
    if (s.kicked >= 0)
        pose.scale *= 1 + 0.3 * std::sin(std::numbers::pi * s.kicked / kBurstSeconds);
    if (s.dying >= 0) {
        const double t = s.dying / kBurstSeconds;
        // Alpha dips to 0.3 halfway and is back at full strength at the end, while the token makes
        // one whole turn.
        pose.alpha *= 1 - 0.7 * std::sin(std::numbers::pi * t);
        pose.turn += 360 * t;
    }
    if (s.winning >= 0)
        pose.scale *= 1 + 0.4 * std::sin(std::numbers::pi * s.winning / kBurstSeconds);
    if (s.rolling >= 0) {
        const double t = s.rolling / kRollSeconds;
        // Three full swings, starting at up to 25 degrees and dying out as t nears 1.
        pose.turn += 25 * std::sin(t * 6 * std::numbers::pi) * (1 - t);
        pose.scale *= 1 + 0.15 * std::sin(std::numbers::pi * t);
    }
    tick(s.kicked, realSeconds, kBurstSeconds);
    tick(s.dying, realSeconds, kBurstSeconds);
    tick(s.winning, realSeconds, kBurstSeconds);
    tick(s.rolling, realSeconds, kRollSeconds);

    constexpr double kRockDegrees[] = {-6, 0, 6};
    // Only what has a "Rock" integer rocks; a popup without one stands straight.
    const int rock =
        animator.hasInteger("Rock") ? std::clamp(animator.getInteger("Rock"), 0, 2) : 1;
    // At 12 degrees a second, going from -6 to 6 takes one second.
    s.rock = approach(s.rock, kRockDegrees[rock], realSeconds * 12);
    pose.turn += s.rock;
    return pose;
}

void PoseTracker::endFrame() {
    std::erase_if(states_, [this](const auto& entry) { return entry.second.seen != frame_; });
    ++frame_;
}

}  // namespace app
