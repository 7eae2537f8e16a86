#pragma once

#include <string>

#include "engine/Handle.h"
#include "services/LDAnimatedPopup.h"

namespace eng {
class Button;
class InputField;
class Text;
}  // namespace eng

namespace TARN::LUDO {

class LDInfoUserController;

// The name editor: the confirm button is pressable only for a name the rule accepts.
class LDPopupChangeNameManager : public LDAnimatedPopup {
public:
    static constexpr std::size_t kMinimumLength = 6;
    // The longest name the field takes, in characters; seat panels show no more.
    static constexpr std::size_t kMaximumLength = 16;

    // The popup's own parts, which live and die with it.
    eng::InputField* Input = nullptr;
    eng::Button* BtnConfirm = nullptr;
    // The profile page's name label.
    eng::Handle<eng::Text> NameImg;
    eng::Handle<LDInfoUserController> InfoUserController;

    // At least six characters, counted as characters rather than bytes, neither starting
    // nor ending with a space.
    static bool IsValidName(const std::string& input);

    void awake() override;

    void Show() override;
    void CheckInput(const std::string& input);
    void Confirm();
    void Close() override;
};

}  // namespace TARN::LUDO
