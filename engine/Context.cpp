#include "engine/Context.h"

#include <atomic>
#include <cassert>
#include <memory>

namespace eng {

namespace {

thread_local Context* currentContext = nullptr;
// The context of a thread that never created one.
thread_local std::unique_ptr<Context> threadContext;

}  // namespace

Context::Context() : previous_(currentContext) {
    currentContext = this;
}

Context::~Context() {
    assert(currentContext == this && "contexts of one thread end newest first");
    assert(runtime_ == nullptr && "a runtime outlives the context it was made in");
    // A part may reach for another while it goes; a part made then goes too.
    while (!made_.empty()) drop(made_.back());
    currentContext = previous_;
}

Context& Context::current() {
    if (currentContext == nullptr) threadContext = std::make_unique<Context>();
    return *currentContext;
}

std::size_t Context::newSlot() {
    static constinit std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void* Context::store(std::size_t slot, void* object, void (*destroy)(void*)) {
    if (slot >= parts_.size()) parts_.resize(slot + 1);
    parts_[slot] = {object, destroy};
    made_.push_back(slot);
    return object;
}

void Context::drop(std::size_t slot) {
    if (slot >= parts_.size() || parts_[slot].object == nullptr) return;
    const Part part = parts_[slot];
    parts_[slot] = {};
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
        if (*it == slot) {
            made_.erase(std::next(it).base());
            break;
        }
    }
    part.destroy(part.object);
}

}  // namespace eng
