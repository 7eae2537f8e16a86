#pragma once

#include <functional>
#include <string_view>

#include "app/Keys.h"
#include "engine/Handle.h"
#include "engine/Vec2.h"

namespace eng {
class Button;
class InputField;
class Runtime;
class ScrollRect;
}  // namespace eng

namespace app {

class DrawList;

// Turns pointer and key events (canvas units) into what the game sees: a press and
// release on the same button clicks it, a drag or the wheel scrolls the scroll view under
// the pointer, a press on a text field gives it the typed text, Escape is the back key,
// Tab walks a focus ring over the buttons and Enter presses the focused one. Keys it does
// not take go to the game hook (keyboard play).
class InputRouter {
public:
    using GameKeys = std::function<bool(const KeyPress&)>;

    // Drag distance (canvas units) after which a press scrolls instead of clicking.
    static constexpr double kDragThreshold = 12;
    // Canvas units scrolled per wheel notch.
    static constexpr double kWheelStep = 60;

    InputRouter(eng::Runtime& runtime, const DrawList& drawList)
        : runtime_(runtime), drawList_(drawList) {}

    void setGameKeys(GameKeys keys) { gameKeys_ = std::move(keys); }

    void pointerDown(eng::Vec2 canvasPoint);
    void pointerMove(eng::Vec2 canvasPoint);
    void pointerUp(eng::Vec2 canvasPoint);
    void wheel(eng::Vec2 canvasPoint, double notches);
    void keyDown(const KeyPress& press);
    void keyUp(const KeyPress& press);
    void text(std::string_view typed);

    // The button held down under the pointer (drawn pressed), or null.
    const eng::Button* pressed() const { return pressed_.get(); }
    // The button the focus ring is on, or null.
    const eng::Button* focused() const { return focused_.get(); }
    // The text field receiving typed text, or null.
    eng::InputField* editing() const { return editing_.get(); }

private:
    void moveFocus(bool backwards);
    void endEditing();

    eng::Runtime& runtime_;
    const DrawList& drawList_;
    GameKeys gameKeys_;
    eng::Handle<eng::Button> pressed_;
    eng::Handle<eng::Button> focused_;
    eng::Handle<eng::InputField> editing_;
    eng::Handle<eng::ScrollRect> dragging_;
    eng::Vec2 dragStart_;
    eng::Vec2 contentStart_;
    bool dragged_ = false;
};

}  // namespace app
