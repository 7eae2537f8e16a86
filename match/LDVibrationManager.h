#pragma once

#include <functional>

namespace TARN::LUDO {

// The device vibrator behind the vibration switch. The front end installs the output (on a
// computer, a short shake of the board); without one nothing happens.
class LDVibrationManager {
public:
    // Vibrates for that many milliseconds when the vibration switch is on.
    static void Vibrate(int milliseconds);
    static void SwicthCurrentVibration();

    static inline std::function<void(int)> Output;
};

}  // namespace TARN::LUDO
