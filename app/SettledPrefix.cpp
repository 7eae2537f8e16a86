/*
 * Decides how many leading items of a frame can come from a cached layer. The caller fills one
 * look per draw item, then calls next() once per frame, which compares the looks with the previous
 * frame's and with those held for the layer. Comparison is exact, so the smallest change of
 * position or colour restarts an item's wait.
 */
#include "app/SettledPrefix.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Outline.h"
#include "engine/Text.h"

namespace app {

namespace {

bool sameFrame(const Affine& m, const Affine& n) {
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

bool sameClip(const std::optional<ClipRect>& p, const std::optional<ClipRect>& q) {
    if (p.has_value() != q.has_value()) return false;
    return !p || (p->left == q->left && p->bottom == q->bottom && p->right == q->right &&
                  p->top == q->top);
}

}  // namespace

void ItemLook::assign(const DrawItem& item, float itemShade) {
    object = item.object;
    frame = item.frame;
    size = item.size;
    alpha = item.alpha;
    shade = itemShade;
    clip = item.clip;
    // When a part is absent its fields keep values from an earlier item; operator== reads them
    // only when the flag is set.
    image = item.image != nullptr;
    if (image) {
        picture = item.image->picture();
        imageColor = item.image->color();
        fillAmount = item.image->fillAmount();
        fillMethod = static_cast<int>(item.image->fillMethod());
        preserveAspect = item.image->preserveAspect();
    }
    text = item.text != nullptr;
    if (text) {
        words = item.text->text();
        textColor = item.text->color();
        fontSize = item.text->fontSize();
        align = static_cast<int>(item.text->align());
    }
    outline = item.outline != nullptr;
    if (outline) {
        outlineColor = item.outline->effectColor();
        outlineDistance = item.outline->effectDistance();
    }
}

bool ItemLook::operator==(const ItemLook& o) const {
    if (object != o.object || !sameFrame(frame, o.frame) || size != o.size || alpha != o.alpha ||
        shade != o.shade || !sameClip(clip, o.clip) || image != o.image || text != o.text ||
        outline != o.outline)
        return false;
    if (image &&
        (picture != o.picture || imageColor != o.imageColor || fillAmount != o.fillAmount ||
         fillMethod != o.fillMethod || preserveAspect != o.preserveAspect))
        return false;
    if (text && (words != o.words || textColor != o.textColor || fontSize != o.fontSize ||
                 align != o.align))
        return false;
    return !outline || (outlineColor == o.outlineColor && outlineDistance == o.outlineDistance);
}

SettledPrefix::Plan SettledPrefix::next() {
    ++frame_;
    const std::size_t count = current_.size();
    // How far this frame begins as the previous one did.
    std::size_t same = 0;
    const std::size_t common = std::min(count, previous_.size());
    while (same < common && current_[same] == previous_[same]) ++same;
    // All entries from the first difference on restart at this frame, even for items that look the
    // same, so since_ never decreases along the list and the settled items form a prefix.
    since_.resize(count, frame_);
    std::fill(since_.begin() + static_cast<std::ptrdiff_t>(same), since_.end(), frame_);
    // An item unchanged since frame 5 settles at frame 35, as 35 - 5 reaches kSettleFrames.
    std::size_t settled = 0;
    while (settled < count && frame_ - since_[settled] >= kSettleFrames) ++settled;

    bool heldValid = held_.size() <= count;
    for (std::size_t i = 0; heldValid && i < held_.size(); ++i) heldValid = held_[i] == current_[i];
    Plan plan;
    // A matching layer is kept until more items settle than it holds. With 10 held, 12 settled ask
    // for a redraw; a change at index 4 breaks the match, and at most the 4 items before it are
    // redrawn.
    if (heldValid && !held_.empty() && settled <= held_.size()) {
        plan.cached = held_.size();
    } else if (settled > 0) {
        held_.assign(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(settled));
        plan = {settled, true};
    } else {
        held_.clear();
    }
    // This frame's looks become the reference for the next. looks() then hands out the older
    // buffer, which must be sized to the new item count and overwritten entry by entry.
    std::swap(current_, previous_);
    return plan;
}

}  // namespace app
