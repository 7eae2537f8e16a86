/*
 * Tracks the current context of each thread and owns the parts made in it. A slot number indexes
 * both a part and the function that destroys it, while made_ records the order of making for
 * teardown. Contexts on one thread form a stack linked by previous_.
 */
#include "engine/Context.h"

#include <atomic>
#include <cassert>
#include <memory>
#include <stdexcept>
#include <utility>

namespace eng {

namespace {

thread_local std::unique_ptr<Context> threadContext;

}  // namespace

Context::Context() : previous_(current_) {
    current_ = this;
}

Context::~Context() {
    assert(current_ == this && "contexts of one thread end newest first");
    assert(runtime_ == nullptr && "a runtime outlives the context it was made in");
    // A part may reach for another while it goes; a part made then goes too.
    while (!made_.empty()) drop(made_.back());
    current_ = previous_;
}

Context& Context::threadOwn() {
    // The constructor sets current_, so later calls to current() find this context directly.
    threadContext = std::make_unique<Context>();
    return *threadContext;
}

std::size_t Context::newSlot() {
    static constinit std::atomic<std::size_t> next{0};
    // Only uniqueness of the number matters, so relaxed order is enough.
    const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kSlots) throw std::length_error("eng::Context: more than kSlots parts and values");
    return slot;
}

void* Context::store(std::size_t slot, void* object, void (*destroy)(void*)) {
    objects_[slot] = object;
    destroyers_[slot] = destroy;
    made_.push_back(slot);
    return object;
}

void Context::drop(std::size_t slot) {
    // Emptied before the destroyer runs, so code reached from the destructor never gets the
    // half-destroyed part.
    void* object = std::exchange(objects_[slot], nullptr);
    if (object == nullptr) return;
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
        if (*it == slot) {
            // Converts the reverse iterator to a forward one naming the same element.
            made_.erase(std::next(it).base());
            break;
        }
    }
    destroyers_[slot](object);
}

}  // namespace eng
