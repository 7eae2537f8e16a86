/*
 * Creates an object's anchor on first request and clears its target when the object dies.
 */
#include "engine/Object.h"

namespace eng {

void detail::releaseAnchor(Anchor* anchor) noexcept {
    if (--anchor->refs == 0) delete anchor;
}

Object::~Object() {
    if (anchor_ == nullptr) return;
    anchor_->target = nullptr;
    detail::releaseAnchor(anchor_);
}

detail::Anchor* Object::anchor() {
    // The 1 is the object's own reference.
    if (anchor_ == nullptr) anchor_ = new detail::Anchor{this, 1};
    return anchor_;
}

}  // namespace eng
