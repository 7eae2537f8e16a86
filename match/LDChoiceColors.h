#pragma once

#include "engine/Color.h"

namespace TARN::LUDO {

// How a choice button shows whether it is the chosen one.
struct LDChoiceColors {
    static constexpr eng::Color kChosen = eng::Color::white();
    static constexpr float kGrey = 0.6509434f;
    static constexpr eng::Color kNotChosen{kGrey, kGrey, kGrey, 1};
};

}  // namespace TARN::LUDO
