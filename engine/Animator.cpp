/*
 * Keeps named parameters in one flat list, where name and kind together identify an entry and the
 * value is stored as a double. Setters reach an entry through slot, which creates it at 0 on first
 * use. Getters go through lookup and fall back to false or 0 without adding anything.
 */
#include "engine/Animator.h"

namespace eng {

Animator::Parameter& Animator::slot(std::string_view name, Kind kind) {
    if (Parameter* p = lookup(name, kind)) return *p;
    // The returned reference points into the vector, and a later push_back may invalidate it, so
    // write through it at once as the setters do.
    parameters_.push_back({std::string(name), kind, 0});
    return parameters_.back();
}

const Animator::Parameter* Animator::lookup(std::string_view name, Kind kind) const {
    for (const Parameter& p : parameters_) {
        if (p.kind == kind && p.name == name) return &p;
    }
    return nullptr;
}

void Animator::resetTrigger(std::string_view name) {
    if (Parameter* p = lookup(name, Kind::Trigger)) p->number = 0;
}

bool Animator::isTriggerSet(std::string_view name) const {
    const Parameter* p = lookup(name, Kind::Trigger);
    return p && p->number != 0;
}

bool Animator::consumeTrigger(std::string_view name) {
    // Setting a trigger twice before this call still yields true once, because setting stores 1
    // rather than counting.
    const bool set = isTriggerSet(name);
    if (set) resetTrigger(name);
    return set;
}

std::vector<std::string> Animator::pendingTriggers() const {
    std::vector<std::string> names;
    for (const Parameter& p : parameters_) {
        if (p.kind == Kind::Trigger && p.number != 0) names.push_back(p.name);
    }
    return names;
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = lookup(name, Kind::Bool);
    return p && p->number != 0;
}

int Animator::getInteger(std::string_view name) const {
    const Parameter* p = lookup(name, Kind::Integer);
    return p ? static_cast<int>(p->number) : 0;
}

double Animator::getFloat(std::string_view name) const {
    const Parameter* p = lookup(name, Kind::Float);
    return p ? p->number : 0;
}

void Animator::play(std::string_view state) {
    playedState_ = std::string(state);
    ++playCount_;
}

}  // namespace eng
