#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"

namespace eng {

// The parameters the front end reads to pick an object's pose: triggers (set until the
// front end consumes them, or reset), booleans, integers and floats, plus the state a
// caller asked to play. Popups open and close by the boolean kOpen. Unknown names read
// as false or 0.
class Animator : public Behaviour {
public:
    static constexpr std::string_view kOpen = "Open";

    void setTrigger(std::string_view name) { slot(name, Kind::Trigger).number = 1; }
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    // What the front end calls when it acts on a trigger: true once, then cleared.
    bool consumeTrigger(std::string_view name);
    std::vector<std::string> pendingTriggers() const;

    void setBool(std::string_view name, bool value) { slot(name, Kind::Bool).number = value; }
    bool getBool(std::string_view name) const;
    // Whether the boolean was ever set: a popup's "Open" tells closed apart from none.
    bool hasBool(std::string_view name) const { return lookup(name, Kind::Bool) != nullptr; }
    void setInteger(std::string_view name, int value) { slot(name, Kind::Integer).number = value; }
    int getInteger(std::string_view name) const;
    bool hasInteger(std::string_view name) const { return lookup(name, Kind::Integer) != nullptr; }
    void setFloat(std::string_view name, double value) { slot(name, Kind::Float).number = value; }
    double getFloat(std::string_view name) const;

    // Asks for a state to play from its start; each call counts, so playing the same
    // state again is seen as a restart.
    void play(std::string_view state);
    const std::string& playedState() const { return playedState_; }
    std::uint64_t playCount() const { return playCount_; }

private:
    enum class Kind : std::uint8_t { Trigger, Bool, Integer, Float };
    struct Parameter {
        std::string name;
        Kind kind;
        double number;
    };

    Parameter& slot(std::string_view name, Kind kind);
    // Null when the parameter was never set.
    const Parameter* lookup(std::string_view name, Kind kind) const;
    Parameter* lookup(std::string_view name, Kind kind) {
        return const_cast<Parameter*>(std::as_const(*this).lookup(name, kind));
    }

    std::vector<Parameter> parameters_;
    std::string playedState_;
    std::uint64_t playCount_ = 0;
};

}  // namespace eng
