#pragma once

#include <cstdint>

namespace eng {

class Object;

namespace detail {

// Shared between an object and the handles to it; outlives the object while handles
// remain, so a handle can tell that its target is gone. Main thread only.
struct Anchor {
    Object* target;
    std::uint32_t refs;
};

// Out of line: GCC 12 mistakes the inline count-and-delete for a use after free.
void releaseAnchor(Anchor* anchor) noexcept;

}  // namespace detail

// Base of everything a Handle can refer to: game objects and their components.
class Object {
public:
    Object() = default;
    // A copy (an instantiated clone) is a new object: handles to the original do not
    // follow it.
    Object(const Object&) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    detail::Anchor* anchor();

private:
    detail::Anchor* anchor_ = nullptr;
};

}  // namespace eng
