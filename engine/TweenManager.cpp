/*
 * Runs value animations as records in reusable slots, which callers reach through small handles of
 * slot index and generation. The free functions at the end pick the target's runtime and have its
 * manager create a record; the handle's setters then adjust that record before it begins. step()
 * adds the frame's time to the live records, calls begin() once the delay is over to read the
 * start value, and writes an eased value until finish() sets the end value, frees the slot and
 * runs the completion. Both killing and normal completion go through finish().
 */
#include "engine/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Runtime.h"

namespace eng {

namespace {

// These casts are unchecked. The record's property decides which one fits: color, alpha and fill
// records are made from a Graphic or Image, while position, scale, rotation, path and shake
// records are made from a GameObject.
GameObject& objectOf(Object* raw) {
    return *static_cast<GameObject*>(raw);
}
Graphic& graphicOf(Object* raw) {
    return *static_cast<Graphic*>(raw);
}

}  // namespace

// --- creation ------------------------------------------------------------------------

Tween TweenManager::create(Property property, Object* target, double duration, Record*& record) {
    std::uint32_t index;
    if (free_.empty()) {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    } else {
        index = free_.back();
        free_.pop_back();
    }
    Record& r = records_[index];
    // Carried over the wipe because find() compares it: losing the count could let a handle to an
    // earlier tween in this slot match the new one.
    const std::uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    r.target = target;
    r.raw = target;
    r.property = property;
    r.duration = std::max(0.0, duration);
    // step() skips records made in the running frame, so the chained setters have their say before
    // the first advance.
    r.createdFrame = time_.frameCount();
    r.alive = target != nullptr;
    if (r.alive) {
        ++active_;
    } else {
        free_.push_back(index);
    }
    record = &r;
    return Tween(this, index, generation);
}

Tween TweenManager::move(GameObject* object, Vec3 position, double duration, bool local) {
    Record* r;
    Tween t = create(local ? Property::LocalPosition : Property::Position, object, duration, r);
    // Stored as given. begin() turns it into an end point if the tween is relative, which is why
    // setRelative() can follow later in the chain.
    r->to = position;
    return t;
}

Tween TweenManager::scale(GameObject* object, Vec3 scale, double duration) {
    Record* r;
    Tween t = create(Property::Scale, object, duration, r);
    r->to = scale;
    return t;
}

Tween TweenManager::rotate(GameObject* object, Vec3 degrees, double duration) {
    Record* r;
    Tween t = create(Property::Rotation, object, duration, r);
    r->to = degrees;
    return t;
}

Tween TweenManager::color(Graphic* graphic, Color color, double duration) {
    Record* r;
    Tween t = create(Property::Color, graphic, duration, r);
    r->toColor = color;
    return t;
}

Tween TweenManager::fade(Graphic* graphic, float alpha, double duration) {
    Record* r;
    Tween t = create(Property::Alpha, graphic, duration, r);
    r->toValue = alpha;
    return t;
}

Tween TweenManager::fill(Image* image, float amount, double duration) {
    Record* r;
    Tween t = create(Property::Fill, image, duration, r);
    r->toValue = amount;
    return t;
}

Tween TweenManager::path(GameObject* object, std::vector<Vec3> waypoints, double duration,
                         bool local) {
    Record* r;
    Tween t = create(local ? Property::LocalPath : Property::Path, object, duration, r);
    // Holds just the waypoints for now; begin() puts the start position in front of them once it
    // is known.
    r->points = std::move(waypoints);
    return t;
}

Tween TweenManager::shake(GameObject* object, bool scale, double duration, double strength,
                          int vibrato, double randomness, bool fadeOut) {
    Record* r;
    Tween t = create(scale ? Property::ShakeScale : Property::ShakePosition, object, duration, r);
    r->strength = strength;
    r->vibrato = vibrato;
    r->randomness = randomness;
    r->fadeOut = fadeOut;
    // Shakes sit at even steps of progress, so linear progress keeps their rate constant. A later
    // setEase() still replaces this.
    r->ease = Ease::Linear;
    return t;
}

Tween TweenManager::value(Object* owner, double from, double to, double duration,
                          std::function<void(double)> apply) {
    Record* r;
    Tween t = create(Property::Value, owner, duration, r);
    // The start is given rather than read from an object, so begin() leaves it alone. With
    // setRelative(), from 2 and to 3 ends at 5.
    r->fromValue = from;
    r->toValue = to;
    r->apply = std::move(apply);
    return t;
}

// A handle matches only if it came from this manager, its slot is in use, and the slot still has
// the generation the handle was made with. finish() raises the generation, so handles to an ended
// tween stop matching even when the slot is taken again.
TweenManager::Record* TweenManager::find(const Tween& tween) {
    if (tween.manager_ != this || tween.index_ >= records_.size()) return nullptr;
    Record& r = records_[tween.index_];
    return r.alive && r.generation == tween.generation_ ? &r : nullptr;
}

// --- stepping ------------------------------------------------------------------------

void TweenManager::step() {
    const std::uint64_t frame = time_.frameCount();
    // Setters and completions may add tweens: new records join the end of the deque
    // without moving this one, and are counted from the next frame.
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        // Besides records added at the end, this passes over a slot that was freed earlier in this
        // very loop and refilled by a completion callback.
        if (!r.alive || r.createdFrame >= frame) continue;
        // The target is gone, so there is nothing to write to; the record ends without its
        // completion.
        if (!r.target) {
            finish(i, false);
            continue;
        }
        // Real-time tweens ignore the time scale and the cap on long frames: after a 1 s hitch
        // they move on 1 s, others by 1/3 s at the default settings.
        r.elapsed += r.realTime ? time_.unscaledDeltaTime_ : time_.deltaTime_;
        if (r.elapsed + Time::kTolerance < r.delay) continue;
        // Reading the start value this late lets the tween pick up whatever happened to the
        // property during the delay.
        if (!r.started) begin(r);
        const double t = r.elapsed - r.delay;
        // With delay 0.5 and duration 1, an elapsed 0.75 gives t = 0.25 and a quarter of the way,
        // while 1.5 ends the tween. A zero duration ends here, before the division below.
        if (t + Time::kTolerance >= r.duration) {
            finish(i, true);
        } else {
            applyProgress(r, applyEase(r.ease, t / r.duration));
        }
    }
}

void TweenManager::finish(std::uint32_t index, bool complete) {
    Record& r = records_[index];
    if (!r.alive) return;
    if (complete && r.target) {
        // A tween killed with completion during its delay has no start value yet, but a relative
        // end, a path and a shake all need one to know where they end.
        if (!r.started) begin(r);
        applyEnd(r);
    }
    // Taken out before the slot is released, because the callback may create a tween that lands in
    // this same slot and overwrites the record.
    std::function<void()> callback = complete ? std::move(r.onComplete) : nullptr;
    r.alive = false;
    ++r.generation;
    r.target.reset();
    // Clearing both functions releases whatever they captured now, rather than when the slot is
    // next filled.
    r.onComplete = nullptr;
    r.apply = nullptr;
    --active_;
    free_.push_back(index);
    // Must come last: from here on, r may already describe another tween.
    if (callback) callback();
}

int TweenManager::kill(Object* target, bool complete) {
    int killed = 0;
    // Goes in slot order, which can differ from creation order because slots are reused. When two
    // tweens on one property are both completed, the one in the later slot decides the final
    // value.
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        if (records_[i].alive && records_[i].target.get() == target) {
            finish(i, complete);
            ++killed;
        }
    }
    return killed;
}

// Runs once per tween, guarded by started. A second run would add a relative offset twice and put
// another start point in front of a path.
void TweenManager::begin(Record& r) {
    r.started = true;
    switch (r.property) {
        case Property::Position:
            r.from = objectOf(r.raw).transform().position();
            break;
        case Property::LocalPosition:
        case Property::ShakePosition:
            r.from = objectOf(r.raw).transform().localPosition();
            break;
        case Property::Scale:
        case Property::ShakeScale:
            r.from = objectOf(r.raw).transform().localScale();
            break;
        case Property::Rotation:
            r.from = objectOf(r.raw).transform().localEulerAngles();
            break;
        case Property::Color:
            r.fromColor = graphicOf(r.raw).color();
            break;
        case Property::Alpha:
            r.fromValue = graphicOf(r.raw).color().a;
            break;
        case Property::Fill:
            r.fromValue = static_cast<Image&>(graphicOf(r.raw)).fillAmount();
            break;
        case Property::Path:
        case Property::LocalPath: {
            const Transform& t = objectOf(r.raw).transform();
            r.points.insert(r.points.begin(),
                            r.property == Property::Path ? t.position() : t.localPosition());
            // distance[k] is the length of the way from the start to points[k]. From (0,0) through
            // (3,0) to (3,4) it holds 0, 3, 7.
            r.distance.assign(1, 0.0);
            for (std::size_t k = 1; k < r.points.size(); ++k) {
                r.distance.push_back(r.distance.back() +
                                     Vec3::distance(r.points[k - 1], r.points[k]));
            }
            break;
        }
        case Property::Value:
            break;
    }
    // Has to follow the switch, which has just read the start values: from x = 10 with an offset
    // of 5, the end becomes 15.
    if (r.relative) {
        r.to = r.from + r.to;
        r.toValue = r.fromValue + r.toValue;
    }
    if (r.property == Property::ShakePosition || r.property == Property::ShakeScale) {
        // Offsets at even steps; the first and last are zero so the shake starts and
        // ends on the start value.
        const int steps = std::max(1, static_cast<int>(std::lround(r.vibrato * r.duration)));
        r.points.assign(1, Vec3{});
        double angle = random() * 360;
        for (int k = 1; k < steps; ++k) {
            // Half a turn from the last direction, give or take randomness: at 90, the turn lies
            // between 90 and 270 degrees.
            angle += 180 + (random() * 2 - 1) * r.randomness;
            // With 5 steps the inner points are scaled by 0.8, 0.6, 0.4 and 0.2.
            const double fade = r.fadeOut ? 1 - static_cast<double>(k) / steps : 1;
            const double radians = angle * std::numbers::pi / 180;
            r.points.push_back(Vec3{std::cos(radians), std::sin(radians), 0} * (r.strength * fade));
        }
        r.points.push_back(Vec3{});
    }
}

// Turns progress into a distance along the way, which gives even speed however unevenly the
// waypoints are spaced. With distances 0, 3, 7 and progress 0.5, at is 3.5, the next point is the
// third, and the result lies 0.5 / 4 = 0.125 along the second segment.
Vec3 TweenManager::pathPoint(const Record& r, double progress) const {
    const double total = r.distance.back();
    // All points coincide, or there were no waypoints and the start is the sole point.
    if (total <= 0) return r.points.back();
    const double at = progress * total;
    const auto next = std::upper_bound(r.distance.begin(), r.distance.end(), at);
    if (next == r.distance.end()) return r.points.back();
    const std::size_t k = static_cast<std::size_t>(next - r.distance.begin());
    const double span = r.distance[k] - r.distance[k - 1];
    return Vec3::lerp(r.points[k - 1], r.points[k], span > 0 ? (at - r.distance[k - 1]) / span : 1);
}

Vec3 TweenManager::shakeOffset(const Record& r, double progress) const {
    const double steps = static_cast<double>(r.points.size() - 1);
    const double at = progress * steps;
    // Progress 0.5 over 5 steps gives at = 2.5, halfway between points 2 and 3. At progress 1, k
    // would be 5 and k + 1 past the last point, so it is held at 4.
    const std::size_t k = std::min(static_cast<std::size_t>(at), r.points.size() - 2);
    return Vec3::lerp(r.points[k], r.points[k + 1], at - static_cast<double>(k));
}

void TweenManager::applyProgress(Record& r, double e) {
    switch (r.property) {
        case Property::Position:
            objectOf(r.raw).transform().setPosition(Vec3::lerp(r.from, r.to, e));
            break;
        case Property::LocalPosition:
            objectOf(r.raw).transform().setLocalPosition(Vec3::lerp(r.from, r.to, e));
            break;
        case Property::Scale:
            objectOf(r.raw).transform().setLocalScale(Vec3::lerp(r.from, r.to, e));
            break;
        case Property::Rotation:
            objectOf(r.raw).transform().setLocalEulerAngles(Vec3::lerp(r.from, r.to, e));
            break;
        case Property::Color:
            graphicOf(r.raw).setColor(Color::lerp(r.fromColor, r.toColor, e));
            break;
        case Property::Alpha: {
            Graphic& g = graphicOf(r.raw);
            // Built on the graphic's present color rather than a stored one, so a color change
            // made elsewhere during the fade is kept.
            g.setColor(g.color().withAlpha(
                static_cast<float>(r.fromValue + (r.toValue - r.fromValue) * e)));
            break;
        }
        case Property::Fill:
            // Fill records come from fill(), which takes an Image, so the further cast holds.
            static_cast<Image&>(graphicOf(r.raw))
                .setFillAmount(static_cast<float>(r.fromValue + (r.toValue - r.fromValue) * e));
            break;
        case Property::Path:
            objectOf(r.raw).transform().setPosition(pathPoint(r, e));
            break;
        case Property::LocalPath:
            objectOf(r.raw).transform().setLocalPosition(pathPoint(r, e));
            break;
        case Property::ShakePosition:
            // Offsets are added to the fixed start value, not the current one, so they don't pile
            // up; a move made by other code during the shake is overwritten.
            objectOf(r.raw).transform().setLocalPosition(r.from + shakeOffset(r, e));
            break;
        case Property::ShakeScale:
            objectOf(r.raw).transform().setLocalScale(r.from + shakeOffset(r, e));
            break;
        case Property::Value:
            if (r.apply) r.apply(r.fromValue + (r.toValue - r.fromValue) * e);
            break;
    }
}

// Relies on begin() having run, since it resolves relative ends and fills a path's points;
// finish() sees to that.
void TweenManager::applyEnd(Record& r) {
    // Set the end values themselves: from + (to - from) need not round back to `to`.
    switch (r.property) {
        case Property::Position:
            objectOf(r.raw).transform().setPosition(r.to);
            break;
        case Property::LocalPosition:
            objectOf(r.raw).transform().setLocalPosition(r.to);
            break;
        case Property::Scale:
            objectOf(r.raw).transform().setLocalScale(r.to);
            break;
        case Property::Rotation:
            objectOf(r.raw).transform().setLocalEulerAngles(r.to);
            break;
        case Property::Color:
            graphicOf(r.raw).setColor(r.toColor);
            break;
        case Property::Alpha: {
            Graphic& g = graphicOf(r.raw);
            g.setColor(g.color().withAlpha(static_cast<float>(r.toValue)));
            break;
        }
        case Property::Fill:
            static_cast<Image&>(graphicOf(r.raw)).setFillAmount(static_cast<float>(r.toValue));
            break;
        case Property::Path:
            objectOf(r.raw).transform().setPosition(r.points.back());
            break;
        case Property::LocalPath:
            objectOf(r.raw).transform().setLocalPosition(r.points.back());
            break;
        case Property::ShakePosition:
            objectOf(r.raw).transform().setLocalPosition(r.from);
            break;
        case Property::ShakeScale:
            objectOf(r.raw).transform().setLocalScale(r.from);
            break;
        case Property::Value:
            if (r.apply) r.apply(r.toValue);
            break;
    }
}

// All shakes draw from the one seed_, so an extra shake changes the pattern of those that begin
// after it.
double TweenManager::random() {
    // splitmix64: shakes differ from one another but repeat from run to run.
    std::uint64_t z = (seed_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits, as many as a double holds exactly, times 2^-53 give a value from 0 up to
    // but not including 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// --- the handle ----------------------------------------------------------------------

Tween& Tween::setEase(Ease ease) {
    // As in the other setters, a default-made handle or one whose tween has ended changes nothing,
    // and the chain goes on.
    if (auto* r = manager_ ? manager_->find(*this) : nullptr) r->ease = ease;
    return *this;
}

Tween& Tween::setDelay(double seconds) {
    // Elapsed time counts from creation, delay included, so changing the delay of a running tween
    // shifts its progress: at 1 s elapsed, going from 0 to 0.5 takes it back to t = 0.5.
    if (auto* r = manager_ ? manager_->find(*this) : nullptr) r->delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::setRealTime(bool real) {
    if (auto* r = manager_ ? manager_->find(*this) : nullptr) r->realTime = real;
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    // Read once in begin(); after the tween has started this has no effect.
    if (auto* r = manager_ ? manager_->find(*this) : nullptr) r->relative = relative;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    // Replaces an earlier callback instead of adding to it.
    if (auto* r = manager_ ? manager_->find(*this) : nullptr) r->onComplete = std::move(callback);
    return *this;
}

bool Tween::active() const {
    return manager_ && manager_->find(*this) != nullptr;
}

void Tween::kill(bool complete) {
    // finish() goes by the index alone, so the handle is checked first; otherwise an old handle
    // could end a newer tween in the same slot.
    if (manager_ && manager_->find(*this)) manager_->finish(index_, complete);
}

// --- on the runtime of the target ------------------------------------------------------

Tween moveTo(GameObject* object, Vec3 position, double duration) {
    return Runtime::of(object).tweens().move(object, position, duration, false);
}
Tween moveLocalTo(GameObject* object, Vec3 position, double duration) {
    return Runtime::of(object).tweens().move(object, position, duration, true);
}
Tween scaleTo(GameObject* object, Vec3 scale, double duration) {
    return Runtime::of(object).tweens().scale(object, scale, duration);
}
Tween scaleTo(GameObject* object, double scale, double duration) {
    return scaleTo(object, Vec3{scale, scale, scale}, duration);
}
Tween rotateTo(GameObject* object, Vec3 degrees, double duration) {
    return Runtime::of(object).tweens().rotate(object, degrees, duration);
}
Tween colorTo(Graphic* graphic, Color color, double duration) {
    return Runtime::of(graphic).tweens().color(graphic, color, duration);
}
Tween fadeTo(Graphic* graphic, float alpha, double duration) {
    return Runtime::of(graphic).tweens().fade(graphic, alpha, duration);
}
Tween fillTo(Image* image, float amount, double duration) {
    return Runtime::of(image).tweens().fill(image, amount, duration);
}
Tween pathTo(GameObject* object, std::vector<Vec3> waypoints, double duration) {
    return Runtime::of(object).tweens().path(object, std::move(waypoints), duration, false);
}
Tween pathLocalTo(GameObject* object, std::vector<Vec3> waypoints, double duration) {
    return Runtime::of(object).tweens().path(object, std::move(waypoints), duration, true);
}
Tween shakePosition(GameObject* object, double duration, double strength, int vibrato,
                    double randomness, bool fadeOut) {
    // Moves the local position, in x and y; the offsets have a z of 0.
    return Runtime::of(object).tweens().shake(object, false, duration, strength, vibrato,
                                              randomness, fadeOut);
}
Tween shakeScale(GameObject* object, double duration, double strength, int vibrato,
                 double randomness, bool fadeOut) {
    return Runtime::of(object).tweens().shake(object, true, duration, strength, vibrato, randomness,
                                              fadeOut);
}
Tween valueTo(Object* owner, double from, double to, double duration,
              std::function<void(double)> apply) {
    // The owner just picks the runtime and limits the tween's life; the value itself goes to apply
    // alone.
    return Runtime::of(owner).tweens().value(owner, from, to, duration, std::move(apply));
}
int killTweens(Object* target, bool complete) {
    // Compares the exact pointer: killing a GameObject's tweens leaves a fade on its Graphic
    // running, as that has the component as its target.
    return Runtime::of(target).tweens().kill(target, complete);
}

}  // namespace eng
