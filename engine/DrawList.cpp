/*
 * Flattens the active part of the object tree into one list, walking it afresh on each call.
 * Sorting happens within one parent's children, so a subtree stays together and a root's own draw
 * order has no effect.
 */
#include "engine/DrawList.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace eng {

namespace {

int orderKey(const GameObject* object) {
    return object->drawOrder().value_or(0);
}

void appendSubtree(const GameObject& object, std::vector<const GameObject*>& out) {
    if (!object.activeInHierarchy()) return;
    out.push_back(&object);
    std::vector<const GameObject*> children;
    children.reserve(object.childCount());
    for (std::size_t i = 0; i < object.childCount(); ++i) children.push_back(object.child(i));
    // Sorts a copy, leaving sibling indices alone. Draw orders 2, none, -1 come out as -1, none,
    // 2.
    std::stable_sort(
        children.begin(), children.end(),
        [](const GameObject* a, const GameObject* b) { return orderKey(a) < orderKey(b); });
    for (const GameObject* child : children) appendSubtree(*child, out);
}

}  // namespace

std::vector<const GameObject*> drawList(const Runtime& runtime) {
    std::vector<const GameObject*> out;
    for (std::size_t i = 0; i < runtime.rootCount(); ++i) appendSubtree(*runtime.root(i), out);
    return out;
}

}  // namespace eng
