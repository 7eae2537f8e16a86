#pragma once

namespace TARN::LUDO {

// One sector of a lucky wheel: the closed range of wheel rotations, in degrees 0-360,
// for which the pointer rests on it.
class LDSpinUnit {
public:
    LDSpinUnit(float min, float max) : Min(min), Max(max) {}

    bool Contains(float angle) const { return Min <= angle && angle <= Max; }

    float Min;
    float Max;
};

}  // namespace TARN::LUDO
