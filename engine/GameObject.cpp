/*
 * Maintains the object tree: ownership, parent links, sibling order and the cached active state.
 * An object is owned by one list, its parent's children or the runtime's roots, and siblings()
 * picks that list from parent_. Changes of the active flag or the parent end in refreshActive,
 * which carries the new state down the subtree and reports it to the runtime for each behaviour it
 * passes.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace eng {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(runtime), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children go first, while this object's components and transform still exist.
    children_.clear();
    components_.clear();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    // An unchanged state ends the walk, since the children depend on nothing else above them.
    if (now == activeInHierarchy_) return;
    // Stored before the hooks run, so they read the new state and the checks below can notice a
    // nested flip.
    activeInHierarchy_ = now;
    // A hook may flip the state again; the nested refresh then finishes the job.
    const std::size_t count = components_.size();
    // Components added by a hook lie past `count` and are announced by attach; the second test
    // covers a list that shrank.
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        if (Behaviour* b = components_[i]->behaviour_) runtime_.activeChanged(b, now);
        if (activeInHierarchy_ != now) return;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->refreshActive(now);
        if (activeInHierarchy_ != now) return;
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::siblings() const {
    return parent_ ? parent_->children_ : runtime_.roots_;
}

bool GameObject::isDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
        if (o == ancestor) return true;
    }
    return false;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    // Refusing itself and its descendants keeps the tree free of cycles.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(this))) return;
    // Read before relinking, because world values depend on the old parent.
    const Vec3 position = transform_.position();
    const Quat rotation = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();

    auto& from = siblings();
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is taken out first; erasing an entry that still held the object would destroy it.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    // parent_ is already the new one, so siblings() now returns the destination list, where the
    // object goes last.
    siblings().push_back(std::move(self));

    if (keepWorld) {
        transform_.setPosition(position);
        transform_.setRotation(rotation);
        transform_.setLocalScale(parent ? Vec3::unscale(scale, parent->transform_.lossyScale())
                                        : scale);
    }
    refreshActive(parent ? parent->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& c : children_) {
        if (c->name_ != head) continue;
        if (slash == std::string_view::npos) return c.get();
        // A miss moves on to the next child of the same name: with two "Panel" children,
        // "Panel/Ok" can still be found in the second.
        if (GameObject* found = c->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* GameObject::childOrNew(std::string_view name) {
    for (const auto& c : children_) {
        // A child being destroyed is passed over, so the caller gets one that will last.
        if (c->name_ == name && !c->dying_) return c.get();
    }
    return runtime_.createObject(std::string(name), this);
}

std::size_t GameObject::siblingIndex() const {
    const auto& list = siblings();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    return 0;
}

void GameObject::setSiblingIndex(std::size_t index) {
    auto& list = siblings();
    const std::size_t current = siblingIndex();
    // Too large an index means last place; the list holds at least this object, so size() - 1
    // cannot wrap.
    index = std::min(index, list.size() - 1);
    if (index < current) {
        // Shifts only the objects in between: in A B C D, moving D to 1 gives A D B C.
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(index),
                    list.begin() + static_cast<std::ptrdiff_t>(current),
                    list.begin() + static_cast<std::ptrdiff_t>(current) + 1);
    } else if (index > current) {
        // The other direction: in A B C D, moving A to 2 gives B C A D.
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(current),
                    list.begin() + static_cast<std::ptrdiff_t>(current) + 1,
                    list.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    }
}

void GameObject::setAsLastSibling() {
    setSiblingIndex(siblings().size() - 1);
}

void GameObject::destroy(double delay) {
    runtime_.destroy(this, delay);
}

void GameObject::attach(std::unique_ptr<Component> component, Behaviour* behaviour,
                        std::uint8_t hooks) {
    component->gameObject_ = this;
    component->behaviour_ = behaviour;
    if (behaviour) behaviour->hooks_ = hooks;
    components_.push_back(std::move(component));
    // Comes last, because the runtime may wake the behaviour here, which needs its object and
    // hooks in place. A dying object still owns the component but does not announce it.
    if (behaviour && !dying_) runtime_.componentAdded(behaviour);
}

}  // namespace eng
