#pragma once

#include "core/LDEnums.h"

namespace TARN::LUDO {

// The look the boards are drawn in: the board style (from the profile), the person's
// artwork colour and the time of day of the backgrounds. Made on first use.
class LDStyleManager {
public:
    static LDStyleManager* getInstance();
    // Forgets the instance, so the next use reads the profile again (tests, a new profile).
    static void Reset();

    LDColorTableEnum getColorTable() const { return CurrentColorTable; }
    // Also stores the colour as the person's (profile).
    void setColorTable(LDColorTableEnum colour);
    LDStyleEnum getCurrentStyle() const { return Current; }
    void setCurrentStyle(LDStyleEnum style) { Current = style; }
    LDBackground getBackground() const { return Background; }
    void setBackground(LDBackground background) { Background = background; }

    LDStyleEnum Current = LDStyleEnum::STYLE_1;
    LDColorTableEnum CurrentColorTable = LDColorTableEnum::RED;
    LDBackground Background = LDBackground::DAY;

private:
    LDStyleManager();
};

}  // namespace TARN::LUDO
