#pragma once

#include <string>

#include "engine/Behaviour.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// A popup opened and closed by its animator's "Open" flag, with an optional message line.
class LDAnimatedPopup : public eng::Behaviour {
public:
    eng::Animator* Anim = nullptr;
    eng::Text* TxtDes = nullptr;

    // Opens with what the popup shows already.
    void Open() { SetOpen(true); }
    void Show(std::string text);
    // Plays the button sound.
    void Close();
    bool IsOpen() const;

protected:
    void SetOpen(bool open);
};

}  // namespace TARN::LUDO
