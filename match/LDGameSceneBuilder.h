#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LDEnums.h"

namespace eng {
class GameObject;
class Runtime;
}  // namespace eng

namespace TARN::LUDO {

class LDGameController;
class LDGameLogicController;

// Builds the offline match screen of the current rule set: a board for every table size
// the rule set offers (cells, lanes, houses, the dice and one seat per player), of which
// the current table's is active and starts its match.
class LDGameSceneBuilder {
public:
    // Adds the match controller to a board object; empty adds the plain controller.
    using MakeController = std::function<LDGameLogicController*(eng::GameObject*)>;

    // Lays the objects out from the compiled screen (the rule set's own when empty) when the
    // runtime's assets hold it; without it the objects are made bare, for headless runs.
    static LDGameController* Build(eng::Runtime& runtime, const MakeController& make = {},
                                   std::string_view screen = {});
    // The compiled screen of a rule set's offline board.
    static const char* ScreenOf(LDRuleEnum rule);
    // Every object path the behaviours of a board screen of the rule set find by name.
    static std::vector<std::string> LookedUpObjects(LDRuleEnum rule);
    // Seat i of n sits in this direction from the board's centre (radians).
    static double SeatAngle(int seat, int seats);
};

}  // namespace TARN::LUDO
