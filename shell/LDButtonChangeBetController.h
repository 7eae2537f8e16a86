#pragma once

#include <cstdint>

#include "shell/LDChoiceButton.h"

namespace TARN::LUDO {

// A bet choice: pressable when the chips cover it; the first (default) bet always is.
class LDButtonChangeBetController : public LDChoiceButton {
public:
    int BetIndex = 0;
    // Shown over a bet the chips do not cover.
    // A part of this button's own object, which lives and dies with it.
    eng::GameObject* Gray = nullptr;

    std::int64_t Amount() const;
    bool IsAffordable() const;
    void Refresh() override;

protected:
    bool IsChosen() const override;
    void Choose() override;
};

}  // namespace TARN::LUDO
