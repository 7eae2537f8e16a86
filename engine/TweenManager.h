#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/Color.h"
#include "engine/Ease.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Vec3.h"

namespace eng {

class GameObject;
class Graphic;
class Image;

// The tweens of one runtime, stepped once per frame after the updates. Records are
// reused, so a frame of running tweens allocates nothing, and never move: a setter or a
// completion may start tweens while its own record is being stepped.
class TweenManager {
public:
    explicit TweenManager(const Time& time) : time_(time) {}
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Tween move(GameObject* object, Vec3 position, double duration, bool local);
    Tween scale(GameObject* object, Vec3 scale, double duration);
    Tween rotate(GameObject* object, Vec3 degrees, double duration);
    Tween color(Graphic* graphic, Color color, double duration);
    Tween fade(Graphic* graphic, float alpha, double duration);
    Tween fill(Image* image, float amount, double duration);
    Tween path(GameObject* object, std::vector<Vec3> waypoints, double duration, bool local);
    Tween shake(GameObject* object, bool scale, double duration, double strength, int vibrato,
                double randomness, bool fadeOut);
    Tween value(Object* owner, double from, double to, double duration,
                std::function<void(double)> apply);
    int kill(Object* target, bool complete);

    void step();
    std::size_t activeCount() const { return active_; }

private:
    friend class Tween;

    enum class Property : std::uint8_t {
        Position,
        LocalPosition,
        Scale,
        Rotation,
        Color,
        Alpha,
        Fill,
        Path,
        LocalPath,
        ShakePosition,
        ShakeScale,
        Value,
    };

    struct Record {
        Handle<Object> target;
        Object* raw = nullptr;
        std::function<void()> onComplete;
        std::function<void(double)> apply;
        std::vector<Vec3> points;      // path: start and waypoints; shake: offsets
        std::vector<double> distance;  // path: distance from the start to each point
        Vec3 from;
        Vec3 to;
        Color fromColor;
        Color toColor;
        double fromValue = 0;
        double toValue = 0;
        double duration = 0;
        double delay = 0;
        double elapsed = 0;
        double strength = 0;
        double randomness = 0;
        int vibrato = 0;
        std::uint64_t createdFrame = 0;
        std::uint32_t generation = 0;
        Property property = Property::Value;
        Ease ease = kDefaultEase;
        bool fadeOut = false;
        bool realTime = false;
        bool relative = false;
        bool started = false;
        bool alive = false;
    };

    Tween create(Property property, Object* target, double duration, Record*& record);
    Record* find(const Tween& tween);
    void begin(Record& r);
    void applyProgress(Record& r, double eased);
    void applyEnd(Record& r);
    // Ends the tween at index; with `complete` sets the end value and calls back.
    void finish(std::uint32_t index, bool complete);
    Vec3 pathPoint(const Record& r, double progress) const;
    Vec3 shakeOffset(const Record& r, double progress) const;
    double random();

    const Time& time_;
    std::deque<Record> records_;
    std::vector<std::uint32_t> free_;
    std::size_t active_ = 0;
    std::uint64_t seed_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace eng
