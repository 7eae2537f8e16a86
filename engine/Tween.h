#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Color.h"
#include "engine/Ease.h"
#include "engine/Vec3.h"

namespace eng {

class GameObject;
class Graphic;
class Image;
class Object;
class TweenManager;

// Names one running tween; its setters chain and apply before the tween's first frame.
// A tween starts advancing in the frame after it was made, takes its start value once
// its delay has passed, and in the frame whose elapsed time reaches delay + duration
// sets exactly the end value and calls its completion. It dies silently with its
// target. Safe to keep after the tween has ended.
class Tween {
public:
    Tween() = default;

    Tween& setEase(Ease ease);
    Tween& setDelay(double seconds);
    // Real time instead of scaled time.
    Tween& setRealTime(bool real = true);
    // The end value is an offset from the start value.
    Tween& setRelative(bool relative = true);
    Tween& onComplete(std::function<void()> callback);

    bool active() const;
    // Stops the tween where it is; with `complete`, jumps to the end value and calls the
    // completion first.
    void kill(bool complete = false);

private:
    friend class TweenManager;
    Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// Tweens on the current runtime. Positions are world unless "Local".
Tween moveTo(GameObject* object, Vec3 position, double duration);
Tween moveLocalTo(GameObject* object, Vec3 position, double duration);
Tween scaleTo(GameObject* object, Vec3 scale, double duration);
Tween scaleTo(GameObject* object, double scale, double duration);
// Local Euler angles, taken literally: from 0 to 360 is one whole turn.
Tween rotateTo(GameObject* object, Vec3 degrees, double duration);
Tween colorTo(Graphic* graphic, Color color, double duration);
Tween fadeTo(Graphic* graphic, float alpha, double duration);
Tween fillTo(Image* image, float amount, double duration);
// Through each waypoint in turn from the current position, at even speed along the way.
Tween pathTo(GameObject* object, std::vector<Vec3> waypoints, double duration);
Tween pathLocalTo(GameObject* object, std::vector<Vec3> waypoints, double duration);
// Shakes about the start value and ends exactly on it: `vibrato` shakes per second of
// `strength` (fading out if asked), each turning up to `randomness` degrees from the
// opposite of the last one.
Tween shakePosition(GameObject* object, double duration, double strength = 1, int vibrato = 10,
                    double randomness = 90, bool fadeOut = true);
Tween shakeScale(GameObject* object, double duration, double strength = 1, int vibrato = 10,
                 double randomness = 90, bool fadeOut = true);
// Any value, handed to `apply` each frame; lives as long as `owner`.
Tween valueTo(Object* owner, double from, double to, double duration,
              std::function<void(double)> apply);
// Kills every tween on the target (an object or a component); returns how many.
int killTweens(Object* target, bool complete = false);

}  // namespace eng
