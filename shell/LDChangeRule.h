#pragma once

#include "engine/Behaviour.h"

namespace TARN::LUDO {

// A rule-set choice of the rule popup, offline or online.
class LDChangeRule : public eng::Behaviour {
public:
    // The rule number (LDRuleEnum).
    int IndexSkin = 0;
    bool isOnline = false;

    void OnClick();
};

}  // namespace TARN::LUDO
