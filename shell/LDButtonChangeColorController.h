#pragma once

#include "core/LDEnums.h"
#include "shell/LDChoiceButton.h"

namespace TARN::LUDO {

// A choice of the person's board colour. The button keeps its own colour; only the
// selection mark tells the chosen one.
class LDButtonChangeColorController : public LDChoiceButton {
public:
    LDColorTableEnum ColorTableEnum = LDColorTableEnum::RED;

    void Refresh() override;

protected:
    bool IsChosen() const override;
    void Choose() override;
};

}  // namespace TARN::LUDO
