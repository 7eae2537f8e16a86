#pragma once

#include <string>

#include "core/LDEnums.h"
#include "engine/Behaviour.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The exit confirmation; its buttons belong to the menu actions.
class LDPopupExit : public eng::Behaviour {
public:
    // The popup's own parts, which live and die with it.
    eng::Text* TxtDes = nullptr;
    eng::Animator* Anim = nullptr;

    void awake() override;

    static std::string Text(ExitNotifyEnum notifyEnum);
    void Load(ExitNotifyEnum notifyEnum);
    void Show();
    void Close();
};

}  // namespace TARN::LUDO
