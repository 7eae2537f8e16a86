#pragma once

#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vec2.h"

namespace eng {

class Runtime;

// A pressable area (the object's rectangle). The front end turns a pointer press on the
// topmost button under it into click(); headless tests call click() directly.
class Button : public Behaviour {
public:
    using Listener = std::function<void()>;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Runs the listeners in the order added, unless the button is not interactable, is
    // disabled or its object is inactive. A listener may change the listeners; the
    // change applies from the next click. True when the click was taken.
    bool click();

    // Whether a world point lies inside the object's rectangle.
    bool contains(Vec2 point) const;
    // The button that a press at the point reaches: the one drawn on top there, or the
    // one holding the graphic on top; null when the top graphic belongs to no button.
    static Button* topmostAt(const Runtime& runtime, Vec2 point);

private:
    std::vector<Listener> listeners_;
    bool interactable_ = true;
};

}  // namespace eng
