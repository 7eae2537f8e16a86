#pragma once

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Vec2.h"

namespace eng {

// A viewport (this object's rectangle) onto a larger content object. The content
// position is the scroll state, an offset from the start: (0, 0) shows the content's
// top-left corner at the viewport's; scrolling down raises y. The normalized position is 0..1 on
// each axis with (0, 1) at the start, as list screens expect.
class ScrollRect : public Behaviour {
public:
    GameObject* content() const { return content_.get(); }
    // Attached content shows from its start.
    void setContent(GameObject* content);
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }

    Vec2 contentPosition() const;
    // Clamped to the scroll range on the axes that scroll.
    void setContentPosition(Vec2 position);
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    // How far the content can move on each axis (content size minus viewport size).
    Vec2 scrollRange() const;
    void scrollToStart() { setContentPosition({0, 0}); }

private:
    Vec2 startCentre() const;

    Handle<GameObject> content_;
    bool horizontal_ = false;
    bool vertical_ = true;
};

}  // namespace eng
