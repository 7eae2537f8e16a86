/*
 * Turns lifecycle callbacks into strings, so that a test can compare the order of hooks across
 * several objects that write to one vector.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"

namespace enginetest {

// Records every lifecycle hook as "tag:hook", in order, into a shared log.
class Probe : public eng::Behaviour {
public:
    Probe(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* hook) { log_->push_back(tag_ + ":" + hook); }

    // Not owned: it must outlive the probe, because the disable and destroy hooks write to it
    // during teardown.
    std::vector<std::string>* log_;
    std::string tag_;
};

}  // namespace enginetest
