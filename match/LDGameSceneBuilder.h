#pragma once

#include <functional>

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

    static LDGameController* Build(eng::Runtime& runtime, const MakeController& make = {});
};

}  // namespace TARN::LUDO
