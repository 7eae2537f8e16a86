#pragma once

#include <string>

#include "engine/Behaviour.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// A popup that opens and closes by its animator's "Open" flag (the front end plays the
// opening and closing from it), with an optional message line.
class LDAnimatedPopup : public eng::Behaviour {
public:
    // The object's own animator when the screen sets none; it lives and dies with it.
    eng::Animator* Anim = nullptr;
    // A part of the popup's own object, which lives and dies with it.
    eng::Text* TxtDes = nullptr;

    void awake() override;

    virtual void Show();
    // Opens with the text written into the message line.
    void Show(std::string text);
    // Opens with what the popup shows already, whatever Show would write.
    void Open() { SetOpen(true); }
    virtual void Close();
    bool IsOpen() const;

protected:
    void SetOpen(bool open);
};

// A message popup whose close plays the button sound.
class LDMessagePopup : public LDAnimatedPopup {
public:
    void Close() override;
};

}  // namespace TARN::LUDO
