#pragma once

#include "shell/LDChoiceButton.h"

namespace TARN::LUDO {

// A seat-count choice: table index + 2 seats.
class LDButtonChangeTableController : public LDChoiceButton {
public:
    int TableIndex = 2;

    void Refresh() override;

protected:
    bool IsChosen() const override;
    void Choose() override;
};

}  // namespace TARN::LUDO
