#pragma once

#include <optional>
#include <vector>

#include "app/Affine.h"
#include "engine/Vec2.h"

namespace eng {
class Button;
class GameObject;
class Image;
class InputField;
class Outline;
class Runtime;
class ScrollRect;
class Text;
}  // namespace eng

namespace app {

class Effects;
class PoseTracker;

// An axis-aligned canvas rectangle that clips what a scroll view holds.
struct ClipRect {
    double left, bottom, right, top;
    bool contains(eng::Vec2 p) const {
        return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
    }
};

// One visible object as it is drawn this frame, in drawing order.
struct DrawItem {
    const eng::GameObject* object = nullptr;
    const eng::Image* image = nullptr;
    const eng::Text* text = nullptr;
    const eng::Outline* outline = nullptr;
    // Maps the object's unit-free local plane (its rectangle centred on the origin) to
    // canvas units, poses included.
    Affine frame;
    eng::Vec2 size;
    float alpha = 1;
    // Whether a press here stops at this object (a raycast graphic or a button).
    bool blocksPointer = false;
    std::optional<ClipRect> clip;

    bool contains(eng::Vec2 canvasPoint) const;
};

// The objects on screen in drawing order (depth first, parents before children, siblings
// in order), with inactive objects and closed popups left out. Pointer input is hit-tested
// against the same list, so what takes a press is what is drawn on top there.
class DrawList {
public:
    // Walks the runtime's tree; with a pose tracker, animator poses apply and advance by
    // the real frame time.
    void collect(const eng::Runtime& runtime, PoseTracker* poses = nullptr,
                 Effects* effects = nullptr, double realSeconds = 0);

    const std::vector<DrawItem>& items() const { return items_; }
    const DrawItem* itemOf(const eng::GameObject* object) const;

    // The button a press at the canvas point reaches: the topmost blocking item, or the
    // button that holds it; null when that item belongs to no button.
    eng::Button* buttonAt(eng::Vec2 canvasPoint) const;
    eng::ScrollRect* scrollRectAt(eng::Vec2 canvasPoint) const;
    eng::InputField* inputFieldAt(eng::Vec2 canvasPoint) const;

private:
    struct Walk;
    void visit(const eng::GameObject& object, const Affine& parent, float alpha,
               const std::optional<ClipRect>& clip, Walk& walk);
    template <class T>
    T* nearestAt(eng::Vec2 canvasPoint) const;

    std::vector<DrawItem> items_;
};

}  // namespace app
