#pragma once

#include <cstddef>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace eng {

// A checked reference to an object or component: reads as empty once the target is
// destroyed, so no reference between objects can dangle. Main thread only.
template <class T>
class Handle {
public:
    Handle() noexcept = default;
    Handle(std::nullptr_t) noexcept {}
    Handle(T* target) : target_(target), anchor_(target ? target->anchor() : nullptr) { retain(); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}

    Handle(const Handle& other) noexcept : target_(other.target_), anchor_(other.anchor_) {
        retain();
    }
    Handle(Handle&& other) noexcept
        : target_(std::exchange(other.target_, nullptr)),
          anchor_(std::exchange(other.anchor_, nullptr)) {}
    Handle& operator=(Handle other) noexcept {
        std::swap(target_, other.target_);
        std::swap(anchor_, other.anchor_);
        return *this;
    }
    ~Handle() { release(); }

    T* get() const noexcept { return anchor_ && anchor_->target ? target_ : nullptr; }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    void reset() noexcept {
        release();
        target_ = nullptr;
        anchor_ = nullptr;
    }

    friend bool operator==(const Handle& h, std::nullptr_t) noexcept { return !h; }
    friend bool operator==(const Handle& h, const T* p) noexcept { return h.get() == p; }
    template <class U>
    friend bool operator==(const Handle& a, const Handle<U>& b) noexcept {
        return a.get() == b.get();
    }

private:
    void retain() noexcept {
        if (anchor_) ++anchor_->refs;
    }
    void release() noexcept {
        if (anchor_) detail::releaseAnchor(anchor_);
    }

    T* target_ = nullptr;
    detail::Anchor* anchor_ = nullptr;
};

// The targets of a list of handles that still exist, in order: for (T* t : eng::live(list)).
template <class T>
auto live(const std::vector<Handle<T>>& handles) {
    return handles | std::views::filter([](const Handle<T>& handle) { return bool(handle); }) |
           std::views::transform([](const Handle<T>& handle) { return handle.get(); });
}

}  // namespace eng
