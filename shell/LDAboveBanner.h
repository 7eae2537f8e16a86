#pragma once

#include "engine/Behaviour.h"

namespace TARN::LUDO {

// Keeps a bar at the foot of the menu clear of the advertising banner: while a banner is on
// screen (the menu shows it at the bottom) the bar stands one banner band higher than the
// screen placed it, and goes back down once the banner is gone (ads removed, no creative).
class LDAboveBanner : public eng::Behaviour {
public:
    void awake() override;
    void lateUpdate() override;

private:
    double restingY_ = 0;
};

}  // namespace TARN::LUDO
