#pragma once

#include "engine/Behaviour.h"

namespace eng {
class Animator;
}

namespace TARN::LUDO {

// A popup that opens and closes by its animator's "Open" flag; the front end plays the
// opening and closing from it.
class LDAnimatedPopup : public eng::Behaviour {
public:
    // The object's own animator when the screen sets none.
    eng::Animator* Anim = nullptr;

    void awake() override;

    virtual void Show();
    virtual void Close();
    bool IsOpen() const;
};

}  // namespace TARN::LUDO
