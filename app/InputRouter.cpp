/*
 * Translates pointer, wheel and key events into clicks, scrolling, text editing and engine keys. A
 * press finds its targets through the draw list, so what counts is what is drawn under the
 * pointer; the move and release that follow work on the targets remembered from that press. Keys
 * pass through a chain of takers, first the edited field, then the focus ring, then the game hook
 * and last the engine, and the first that takes a key ends the chain.
 */
#include "app/InputRouter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/DrawList.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Runtime.h"
#include "engine/ScrollRect.h"

namespace app {

namespace {

// Keys without an engine counterpart, such as the arrows and digits, give nothing and are not
// passed on to the engine.
std::optional<eng::Input::Key> engineKey(Key key) {
    switch (key) {
        case Key::Escape:
            return eng::Input::Key::Back;
        case Key::Enter:
            return eng::Input::Key::Enter;
        case Key::Space:
            return eng::Input::Key::Space;
        case Key::Backspace:
            return eng::Input::Key::Backspace;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Using the pointer takes the focus ring away, so a later Enter does not press a button chosen
// earlier with Tab.
void InputRouter::pointerDown(eng::Vec2 canvasPoint) {
    focused_.reset();
    pressed_ = drawList_.buttonAt(canvasPoint);
    // A disabled button is dropped at once: it is neither drawn pressed nor clicked on release.
    if (eng::Button* b = pressed_.get(); b != nullptr && !b->interactable()) pressed_.reset();
    eng::InputField* field = drawList_.inputFieldAt(canvasPoint);
    // Pressing anywhere but the field being edited ends the edit; pressing that same field again
    // carries on with it.
    if (field != editing_.get()) endEditing();
    if (field != nullptr && field->interactable()) editing_ = field;
    dragging_ = drawList_.scrollRectAt(canvasPoint);
    dragStart_ = canvasPoint;
    if (eng::ScrollRect* scroll = dragging_.get()) contentStart_ = scroll->contentPosition();
    dragged_ = false;
}

void InputRouter::pointerMove(eng::Vec2 canvasPoint) {
    eng::ScrollRect* scroll = dragging_.get();
    if (scroll == nullptr) return;
    const eng::Vec2 moved = canvasPoint - dragStart_;
    // With a threshold of 12, a press that wandered 8 units still clicks. Once the threshold is
    // passed, dragged_ stays set until the next press, even if the pointer comes back.
    if (!dragged_ && moved.length() < kDragThreshold) return;
    // Once the pointer drags, the press scrolls and no longer clicks.
    dragged_ = true;
    pressed_.reset();
    // The position is worked out from where the drag began, not from the last event, so rounding
    // does not add up. Moving the pointer up by 30 raises the content position's y by 30.
    scroll->setContentPosition(contentStart_ + eng::Vec2{-moved.x, moved.y});
}

void InputRouter::pointerUp(eng::Vec2 canvasPoint) {
    eng::Button* held = pressed_.get();
    pressed_.reset();
    dragging_.reset();
    // The click comes after the press state is cleared, so whatever the button triggers finds no
    // press in progress. Releasing over another button clicks neither.
    if (held != nullptr && !dragged_ && drawList_.buttonAt(canvasPoint) == held) held->click();
}

void InputRouter::wheel(eng::Vec2 canvasPoint, double notches) {
    if (eng::ScrollRect* scroll = drawList_.scrollRectAt(canvasPoint)) {
        // A notch away from the player (positive) shows what lies above.
        scroll->setContentPosition(scroll->contentPosition() + eng::Vec2{0, -notches * kWheelStep});
    }
}

void InputRouter::keyDown(const KeyPress& press) {
    // While a field is edited, it takes Backspace, and Enter or Escape closes it without reaching
    // the game. Other keys go on down the chain.
    if (eng::InputField* field = editing_.get()) {
        if (press.key == Key::Backspace) return field->backspace();
        if (press.key == Key::Enter || press.key == Key::Escape) return endEditing();
    }
    if (press.key == Key::Tab) return moveFocus(press.shift);
    if (eng::Button* focus = focused_.get();
        focus != nullptr && (press.key == Key::Enter || press.key == Key::Space)) {
        focus->click();
        return;
    }
    // The hook sees the key before the engine does, and returning true keeps it from the engine.
    if (gameKeys_ && gameKeys_(press)) return;
    if (auto key = engineKey(press.key)) runtime_.input().press(*key);
}

void InputRouter::keyUp(const KeyPress& press) {
    // The release is sent even if the press was taken by a field, a button or the game hook.
    if (auto key = engineKey(press.key)) runtime_.input().release(*key);
}

void InputRouter::text(std::string_view typed) {
    if (eng::InputField* field = editing_.get()) field->type(typed);
}

void InputRouter::endEditing() {
    if (eng::InputField* field = editing_.get()) {
        // Cleared before endEdit, so code that runs from it already sees no field being edited.
        editing_.reset();
        field->endEdit();
    }
}

void InputRouter::moveFocus(bool backwards) {
    // The ring visits the pressable buttons in drawing order, skipping any covered by
    // something drawn over their centre.
    std::vector<eng::Button*> ring;
    for (const DrawItem& item : drawList_.items()) {
        auto* b = item.object->get<eng::Button>();
        if (b == nullptr || !b->isActiveAndEnabled() || !b->interactable()) continue;
        if (drawList_.buttonAt({item.frame.tx, item.frame.ty}) != b) continue;
        if (std::find(ring.begin(), ring.end(), b) == ring.end()) ring.push_back(b);
    }
    if (ring.empty()) {
        focused_.reset();
        return;
    }
    auto at = std::find(ring.begin(), ring.end(), focused_.get());
    // With nothing focused, forward starts at -1 and lands on 0, while backward starts at 0 and
    // wraps to the last: with 4 buttons, (-1 % 4 + 4) % 4 is 3.
    std::ptrdiff_t index = at == ring.end() ? (backwards ? 0 : -1) : at - ring.begin();
    const auto n = static_cast<std::ptrdiff_t>(ring.size());
    index = ((index + (backwards ? -1 : 1)) % n + n) % n;
    focused_ = ring[static_cast<std::size_t>(index)];
}

}  // namespace app
