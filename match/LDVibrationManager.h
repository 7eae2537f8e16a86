#pragma once

#include <functional>

#include "engine/Context.h"

namespace TARN::LUDO {

// The device vibrator behind the vibration switch. The front end installs the output (on a
// computer, a short shake of the board); without one nothing happens.
class LDVibrationManager {
public:
    // Vibrates for that many milliseconds when the vibration switch is on.
    static void Vibrate(int milliseconds);
    static void SwicthCurrentVibration();

    static inline eng::PerGame<std::function<void(int)>> Output;
};

}  // namespace TARN::LUDO
