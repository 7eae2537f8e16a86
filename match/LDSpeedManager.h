#pragma once

#include <array>
#include <string>

#include "engine/Behaviour.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The in-match speed button: steps the time scale through 1, 2 and 3.
class LDSpeedManager : public eng::Behaviour {
public:
    static inline const std::array<std::string, 3> ListSpeed = {"X1", "X2", "X3"};

    // The button's own parts, which live and die with it.
    eng::Text* TxtSpeed = nullptr;
    eng::Button* BtnSpeed = nullptr;
    int Index = 0;

    void awake() override;
    void start() override;

    void ClickChangeTime();
};

}  // namespace TARN::LUDO
