#pragma once

#include <functional>
#include <string>

#include "services/LDAnimatedPopup.h"

namespace eng {
class InputField;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The popup where a friend's code is typed to join the friend's room; a refused join opens
// it again saying why.
class LDPopupPlayWithFriend : public LDAnimatedPopup {
public:
    // The popup's own parts, which live and die with it.
    eng::InputField* InputCode = nullptr;
    eng::Text* TxtMessage = nullptr;
    // Connects for the room flow of the join mode; installed by the menu.
    std::function<void()> Connect;

    void Show() override;
    // The typed code becomes the code to join.
    void UpdateCodeJoin(const std::string& text);
    // Joins the room of the typed code; an empty code is refused here.
    void Join();
    // The service refused the join ("notFound", "full", "closed", ...): open again, saying so.
    void JoinFailed(const std::string& code);
    // What a refusal means for the player.
    static std::string RefusalMessage(const std::string& code);
};

}  // namespace TARN::LUDO
