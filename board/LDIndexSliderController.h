#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vec3.h"

namespace TARN::LUDO {

// A slide on a cell: a token that steps onto the cell follows these world points before it
// walks on. A cell without one, or with an empty list, has no slide.
class LDIndexSliderController : public eng::Behaviour {
public:
    std::vector<eng::Vec3> ListSlider;
};

}  // namespace TARN::LUDO
