#pragma once

#include "core/LDEnums.h"
#include "shell/LDChoiceButton.h"

namespace TARN::LUDO {

// A choice of the person's board colour.
class LDButtonChangeColorController : public LDChoiceButton {
public:
    LDColorTableEnum ColorTableEnum = LDColorTableEnum::RED;

protected:
    bool IsChosen() const override;
    void Choose() override;
};

}  // namespace TARN::LUDO
