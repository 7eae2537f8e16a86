/*
 * Flattens the object tree into a list of drawable items and answers pointer queries from that
 * same list. collect clears the list and starts visit at each root; visit combines the parent's
 * frame, alpha and clip with the object's own and hands the results to its children. Later items
 * lie over earlier ones, so the hit tests read the list backwards. Items hold plain pointers into
 * the tree, so the list must be collected again before use once objects have been destroyed.
 */
#include "app/DrawList.h"

#include <algorithm>
#include <cmath>

#include "app/PoseTracker.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Outline.h"
#include "engine/Runtime.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

namespace app {

namespace {

// Treats a disabled or inactive component like an absent one, so callers need only a null test.
template <class T>
const T* live(const eng::GameObject& object) {
    const T* found = object.get<T>();
    return found != nullptr && found->isActiveAndEnabled() ? found : nullptr;
}

// Takes the least and greatest of the four mapped corners, so a turned rectangle gets its
// enclosing upright box: 100 by 50 turned 90 degrees gives 50 by 100. The reversed start values
// make the first corner replace all four sides.
ClipRect boundsOf(const Affine& frame, eng::Vec2 size) {
    const double w = size.x / 2, h = size.y / 2;
    ClipRect r{1e300, 1e300, -1e300, -1e300};
    for (eng::Vec2 corner :
         {eng::Vec2{-w, -h}, eng::Vec2{w, -h}, eng::Vec2{w, h}, eng::Vec2{-w, h}}) {
        const eng::Vec2 p = frame.apply(corner);
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.bottom = std::min(r.bottom, p.y);
        r.top = std::max(r.top, p.y);
    }
    return r;
}

// Rectangles that do not meet give a left beyond right or a bottom above top, which
// ClipRect::contains rejects for every point.
ClipRect intersect(const ClipRect& a, const ClipRect& b) {
    return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
            std::min(a.top, b.top)};
}

// The objects `at(0)` .. `at(count - 1)` in ascending draw order; equal ones (and those
// without) keep their order.
template <class At>
std::vector<const eng::GameObject*> inDrawOrder(std::size_t count, At at) {
    std::vector<const eng::GameObject*> objects;
    objects.reserve(count);
    bool ordered = false;
    for (std::size_t i = 0; i < count; ++i) {
        objects.push_back(at(i));
        ordered = ordered || objects.back()->drawOrder().has_value();
    }
    // Sorting is skipped when no object carries an order. Otherwise a missing order counts as 0:
    // orders none, 2, -1 come out as -1, none, 2.
    if (ordered) {
        std::stable_sort(objects.begin(), objects.end(), [](const auto* a, const auto* b) {
            return a->drawOrder().value_or(0) < b->drawOrder().value_or(0);
        });
    }
    return objects;
}

}  // namespace

bool DrawItem::contains(eng::Vec2 canvasPoint) const {
    if (clip && !clip->contains(canvasPoint)) return false;
    const eng::Vec2 local = frame.invert(canvasPoint);
    return std::abs(local.x) <= size.x / 2 && std::abs(local.y) <= size.y / 2;
}

struct DrawList::Walk {
    PoseTracker* poses;
    Effects* effects;
    double realSeconds;
};

void DrawList::collect(const eng::Runtime& runtime, PoseTracker* poses, Effects* effects,
                       double realSeconds) {
    items_.clear();
    Walk walk{poses, effects, realSeconds};
    // Roots too: an overlay made before a screen loads stays over it.
    for (const eng::GameObject* root :
         inDrawOrder(runtime.rootCount(), [&](std::size_t i) { return runtime.root(i); }))
        visit(*root, Affine{}, 1, std::nullopt, walk);
    if (poses != nullptr) poses->endFrame();
}

void DrawList::visit(const eng::GameObject& object, const Affine& parent, float alpha,
                     const std::optional<ClipRect>& clip, Walk& walk) {
    if (!object.activeInHierarchy() || object.destroying()) return;
    const eng::Transform& t = object.transform();
    const eng::Vec3 p = t.localPosition();
    const eng::Vec3 s = t.localScale();
    // Maps apply from right to left: scale, then turn, then move, then the parent's map. Another
    // order would make the scale or turn act on the offset as well.
    Affine frame = parent * Affine::translate(p.x, p.y) * Affine::rotate(t.localEulerAngles().z) *
                   Affine::scale(s.x, s.y);
    if (walk.poses != nullptr && walk.effects != nullptr) {
        if (auto* animator = object.get<eng::Animator>();
            animator && animator->isActiveAndEnabled()) {
            const PoseTracker::Pose pose =
                walk.poses->advance(*animator, frame, walk.realSeconds, *walk.effects);
            // Returning here drops the children too, not just this object.
            if (pose.hidden) return;
            // Multiplying on the right turns and scales about the object's own centre, and since
            // frame is passed on, children follow the pose.
            frame = frame * Affine::rotate(pose.turn) * Affine::scale(pose.scale, pose.scale);
            alpha *= static_cast<float>(pose.alpha);
        }
    }
    const eng::Image* image = live<eng::Image>(object);
    const eng::Text* text = live<eng::Text>(object);
    const bool button = live<eng::Button>(object) != nullptr;
    const bool raycast =
        (image != nullptr && image->raycastTarget()) || (text != nullptr && text->raycastTarget());
    if (image != nullptr || text != nullptr || button) {
        items_.push_back({&object, image, text, live<eng::Outline>(object), frame, t.size(), alpha,
                          button || raycast, clip});
    }
    // The object's own item above keeps the outer clip; only its children get the narrowed one.
    // Nested scroll views clip to their overlap.
    std::optional<ClipRect> inner = clip;
    if (live<eng::ScrollRect>(object) != nullptr) {
        const ClipRect own = boundsOf(frame, t.size());
        inner = clip ? intersect(*clip, own) : own;
    }
    const auto children =
        inDrawOrder(object.childCount(), [&](std::size_t i) { return object.child(i); });
    for (const eng::GameObject* child : children) visit(*child, frame, alpha, inner, walk);
}

const DrawItem* DrawList::itemOf(const eng::GameObject* object) const {
    for (const DrawItem& item : items_)
        if (item.object == object) return &item;
    return nullptr;
}

// Only the topmost blocking item counts: if neither it nor an ancestor has an active button, the
// search ends with null, so a panel shields the buttons under it.
eng::Button* DrawList::buttonAt(eng::Vec2 canvasPoint) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->blocksPointer || !it->contains(canvasPoint)) continue;
        for (const eng::GameObject* up = it->object; up != nullptr; up = up->parent()) {
            auto* b = up->get<eng::Button>();
            if (b != nullptr && b->isActiveAndEnabled()) return b;
        }
        return nullptr;
    }
    return nullptr;
}

// Unlike buttonAt, goes on to the items below when the topmost hit has no active T on itself or an
// ancestor.
template <class T>
T* DrawList::nearestAt(eng::Vec2 canvasPoint) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->blocksPointer || !it->contains(canvasPoint)) continue;
        for (const eng::GameObject* up = it->object; up != nullptr; up = up->parent()) {
            auto* found = up->get<T>();
            if (found != nullptr && found->isActiveAndEnabled()) return found;
        }
    }
    return nullptr;
}

eng::ScrollRect* DrawList::scrollRectAt(eng::Vec2 canvasPoint) const {
    return nearestAt<eng::ScrollRect>(canvasPoint);
}

eng::InputField* DrawList::inputFieldAt(eng::Vec2 canvasPoint) const {
    return nearestAt<eng::InputField>(canvasPoint);
}

}  // namespace app
