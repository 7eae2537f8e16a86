#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace eng {

class Runtime;

namespace detail {

// A hook counts as overridden unless the type still names Behaviour's own one; a hook
// made private or protected in a derived type cannot be named here, so it counts too.
#define ENG_HOOK_OVERRIDDEN(T, hook)                                           \
    [] {                                                                       \
        if constexpr (requires { &T::hook; }) {                                \
            return !std::is_same_v<decltype(&T::hook), void (Behaviour::*)()>; \
        } else {                                                               \
            return true;                                                       \
        }                                                                      \
    }()

template <class T>
constexpr std::uint8_t hooksOf() {
    std::uint8_t hooks = 0;
    if (ENG_HOOK_OVERRIDDEN(T, fixedUpdate)) hooks |= Behaviour::kFixedUpdate;
    if (ENG_HOOK_OVERRIDDEN(T, update)) hooks |= Behaviour::kUpdate;
    if (ENG_HOOK_OVERRIDDEN(T, lateUpdate)) hooks |= Behaviour::kLateUpdate;
    return hooks;
}

#undef ENG_HOOK_OVERRIDDEN

}  // namespace detail

// A node of the object tree: a name, an active flag, a transform, children and
// components. Created by Runtime::createObject; owned by its parent (or the runtime for
// a root) and destroyed through destroy(), never deleted by hand.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    // With keepWorld the object stays where it is on screen; otherwise its local values
    // are kept and it moves with the new parent. A parent inside this subtree is refused.
    void setParent(GameObject* parent, bool keepWorld = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // A descendant by name or by a path of names ("Panel/Ok"), inactive ones included.
    GameObject* findChild(std::string_view path) const;
    // The direct child of that name, made (active, unplaced) when there is none: builders
    // take what the screen holds and make what it leaves out.
    GameObject* childOrNew(std::string_view name);
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    void setAsLastSibling();
    bool isDescendantOf(const GameObject* ancestor) const;

    // Among siblings, objects are drawn in ascending draw order; one without counts as 0,
    // and equal ones keep their sibling order (boards and tokens set it).
    std::optional<int> drawOrder() const { return drawOrder_; }
    void setDrawOrder(std::optional<int> order) { drawOrder_ = order; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Runtime& runtime() const { return runtime_; }

    // Adds a component. A behaviour on an active object is awake and enabled when this
    // returns, except while a scene or build() is running, where that waits for its end
    // so that the builder can set fields first.
    template <class T, class... Args>
    T* add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_copy_constructible_v<T>) {
            raw->cloner_ = [](const Component& original) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(original));
            };
        }
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            attach(std::move(component), raw, detail::hooksOf<T>());
        } else {
            attach(std::move(component), nullptr, 0);
        }
        return raw;
    }
    template <class T>
    T* get() const {
        for (const auto& c : components_) {
            if (auto* found = dynamic_cast<T*>(c.get())) return found;
        }
        return nullptr;
    }
    // The component the screen gave the object, or a new one.
    template <class T>
    T* getOrAdd() {
        T* found = get<T>();
        return found != nullptr ? found : add<T>();
    }
    // The component T of the direct child of that name, the child or the component made
    // when missing: a behaviour takes the part its screen laid out, or a bare one.
    template <class T>
    T* partOrNew(std::string_view name) {
        return childOrNew(name)->getOrAdd<T>();
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&found](const GameObject& o) {
            found = o.get<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        visit(includeInactive, [&found](const GameObject& o) {
            for (T* t : o.getAll<T>()) found.push_back(t);
            return true;
        });
        return found;
    }
    // This object first, then its parents.
    template <class T>
    T* getInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* found = o->get<T>()) return found;
        }
        return nullptr;
    }
    std::size_t componentCount() const { return components_.size(); }

    // Depth first from this object, parents before children; `visitor` returns false to
    // stop. Inactive subtrees are skipped unless included.
    template <class Visitor>
    bool visit(bool includeInactive, Visitor&& visitor) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visitor(*this)) return false;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (!children_[i]->visit(includeInactive, visitor)) return false;
        }
        return true;
    }

    bool survivesSceneLoad() const { return survives_; }
    // Destroys the object and its subtree at the end of the frame (or `delay` scaled
    // seconds later); handles to them read empty from then on.
    void destroy(double delay = 0);
    bool destroying() const { return dying_; }

private:
    friend class Runtime;

    GameObject(Runtime& runtime, std::string name);
    void attach(std::unique_ptr<Component> component, Behaviour* behaviour, std::uint8_t hooks);
    void refreshActive(bool parentActive);
    std::vector<std::unique_ptr<GameObject>>& siblings() const;

    Runtime& runtime_;
    std::string name_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::optional<int> drawOrder_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survives_ = false;
    bool dying_ = false;
};

}  // namespace eng
