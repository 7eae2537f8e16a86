#pragma once

#include "shell/LDChoiceButton.h"

namespace TARN::LUDO {

// A token-count choice (2, 3 or 4 tokens per player).
class LDButtonChangeChessCountController : public LDChoiceButton {
public:
    int ChessCountIndex = 2;

    void Refresh() override;

protected:
    bool IsChosen() const override;
    void Choose() override;
};

}  // namespace TARN::LUDO
