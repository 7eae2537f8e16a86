#pragma once

#include <vector>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class ScrollRect;
class Text;
}  // namespace eng

namespace TARN::LUDO {

class LDButtonChooseGameController;

// The setup list of the current rule set and mode: the 15 setups in their default order
// and, offline, the last-setup button, filtered to what the rule set and mode offer.
class LDListButtonChooseGameController : public eng::Behaviour {
public:
    static constexpr std::size_t kSetups = 15;
    static constexpr float kHeightLudoOnline = 371.2f;
    static constexpr float kHeightLudoOffline = 2715.9f;
    static constexpr float kHeightOther = 556.8f;
    // The least space between two shown buttons.
    static constexpr double kRowGap = 10;

    // Positions 0-14 the setups, 15 the last-setup button.
    std::vector<eng::Handle<LDButtonChooseGameController>> ButtonChooseGameControllers;
    // Parts of the list's own popup, which live and die with it.
    eng::Text* TxtDes = nullptr;
    eng::ScrollRect* Scroll = nullptr;

    static const char* Title(LDRuleEnum rule);
    // Whether the list shows that setup for the rule set and mode.
    static bool Offers(LDRuleEnum rule, bool online, int tableIndex, int chessCountIndex);
    static float ContentHeight(LDRuleEnum rule, bool online);

    void Load();

private:
    // Stacks the shown buttons from the top of the content, the last-setup button first,
    // each in an equal share of the content's height.
    void layOut(float height);
};

}  // namespace TARN::LUDO
