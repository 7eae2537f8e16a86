#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class Button;
class GameObject;
class Image;
}  // namespace eng

namespace TARN::LUDO {

class LDPlayerController;

// A seat's panel: its colours, the person's frame and chat buttons, the focus of the seat on
// turn, the grey-out of a seat that left, and the miss marks.
class LDUIPlayerController : public eng::Behaviour {
public:
    static constexpr int kMissMarks = 5;

    // The seat this panel sits under, and the panel's own parts: they share its lifetime.
    LDPlayerController* PlayerController = nullptr;
    eng::Image* DicePos = nullptr;
    eng::Image* BG = nullptr;
    eng::Image* Bottom = nullptr;
    eng::Image* Top = nullptr;
    eng::Image* BoardAvatar = nullptr;
    eng::Image* TimeBar = nullptr;
    eng::Image* TimeBoard = nullptr;
    eng::Image* Gray = nullptr;
    eng::Button* ChatEmoji = nullptr;
    eng::Button* ChatText = nullptr;
    std::vector<eng::Image*> MissCount;
    eng::Image* UserBoard = nullptr;
    // The screen's pictures, found by name.
    eng::Handle<eng::GameObject> Resource;

    void awake() override;

    void LoadUI();
    void Focus();
    void NoFocus();
    void Visible(bool b);
    void SetMissCount(int miss);
    // A chat button: the picker opens for this seat.
    void OpenChat(bool emoji);
};

}  // namespace TARN::LUDO
