#pragma once

#include <string>

#include "core/LDEnums.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace eng {
class GameObject;
}

namespace TARN::LUDO {

// Colour-blind help: while the profile's setting is on, every coloured part of a board (a
// token, a house, a lane cell) also shows its seat colour's shape, so colour never carries
// meaning alone. Red is a circle, yellow a square, blue a triangle, green a diamond,
// orange a star and purple a cross; the white piece has none.
class LDColorSymbols {
public:
    static constexpr const char* kChildName = "Symbol";

    // The shape's picture, empty for a colour without one.
    static std::string PictureOf(LDColorTableEnum colour);
    // Gives the part its shape child (made on first use, drawn above the part's other
    // children), shown by the setting; `size` and `at` are in the part's units.
    static void Mark(eng::GameObject& part, LDColorTableEnum colour, eng::Vec2 size,
                     eng::Vec3 at = {});
};

}  // namespace TARN::LUDO
