#pragma once

#include <string>

#include "shell/LDChoiceButton.h"

namespace TARN::LUDO {

// A choice of the language of the texts: stores the setting, loads that language's table
// and puts its texts into the menu's labels at once.
class LDButtonChangeLanguageController : public LDChoiceButton {
public:
    // A language setting value (LDKeyValueJson::kEnglish, kFrench).
    std::string Language;

    static std::string Current();

protected:
    bool IsChosen() const override;
    void Choose() override;
};

}  // namespace TARN::LUDO
