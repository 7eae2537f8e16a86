#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Runtime;

// The owner of one running game: its runtime stack, its installed clock and settings
// store, its shared random source and main-thread queue, and every per-game manager and
// value of the game built on the engine. Everything is made on first use and destroyed
// with the context, newest first, so a context created again starts as a new launch.
//
// A context is current on the thread that created it until it ends (contexts on one
// thread nest; the one before becomes current again). A thread that never creates one
// gets a context of its own on first use, which ends with the thread. Games on different
// threads therefore never share state; one game stays on the thread of its context.
class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    static Context& current() {
        Context* context = current_;
        return context != nullptr ? *context : threadOwn();
    }

    // This context's T (default-constructed on first use; T may befriend Context to keep
    // its constructor private).
    template <class T>
    T& get() {
        const std::size_t slot = slotOf<T>();
        if (void* made = objects_[slot]) return *static_cast<T*>(made);
        return *static_cast<T*>(store(slot, new T(), &destroyPart<T>));
    }
    // This context's T when it was made, else nullptr.
    template <class T>
    T* find() const {
        return static_cast<T*>(objects_[slotOf<T>()]);
    }
    // Destroys this context's T; the next get() makes a new one.
    template <class T>
    void reset() {
        drop(slotOf<T>());
    }

    // The value behind a PerGame slot, made from `initial` on first use.
    template <class T>
    T& value(std::size_t slot, const T& initial) {
        if (void* made = objects_[slot]) return *static_cast<T*>(made);
        return *static_cast<T*>(store(slot, new T(initial), &destroyPart<T>));
    }

    // The newest runtime alive in this context, or nullptr.
    Runtime* runtime() const { return runtime_; }

    // Parts and values a program may declare; far more than the game has.
    static constexpr std::size_t kSlots = 1024;
    // A slot number no other part or value uses; stable for the process. Throws
    // std::length_error past kSlots.
    static std::size_t newSlot();

private:
    friend class Runtime;

    template <class T>
    static void destroyPart(void* object) {
        delete static_cast<T*>(object);
    }
    template <class T>
    static std::size_t slotOf() {
        static const std::size_t slot = newSlot();
        return slot;
    }

    void* store(std::size_t slot, void* object, void (*destroy)(void*));
    void drop(std::size_t slot);
    // Makes the context of a thread that never created one.
    static Context& threadOwn();

    // Read on every access to a per-game value, so kept inline.
    static constinit inline thread_local Context* current_ = nullptr;

    Context* previous_;
    Runtime* runtime_ = nullptr;
    // By slot: every read of a per-game value is one load from here.
    std::array<void*, kSlots> objects_{};
    std::array<void (*)(void*), kSlots> destroyers_{};
    // Slots in the order their parts were made; destroyed in reverse.
    std::vector<std::size_t> made_;
};

// A static value of a game class that is really per game: each context holds its own
// copy, starting from the initial value, so `static inline PerGame<int> Count{0};` reads
// and writes like the plain static it replaces (`Count = 3; int n = Count;`) while games
// in different contexts keep theirs apart.
template <class T>
class PerGame {
public:
    PerGame() : PerGame(T{}) {}
    PerGame(T initial) : slot_(Context::newSlot()), initial_(std::move(initial)) {}
    PerGame(const PerGame&) = delete;

    T& get() const { return Context::current().value(slot_, initial_); }
    operator T&() const { return get(); }
    T& operator*() const { return get(); }
    // A pointer value is followed to what it points at.
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>)
            return get();
        else
            return &get();
    }
    template <class U>
    requires std::is_assignable_v<T&, U&&> PerGame& operator=(U&& value) {
        get() = std::forward<U>(value);
        return *this;
    }
    PerGame& operator=(T value) {
        get() = std::move(value);
        return *this;
    }
    PerGame& operator=(const PerGame&) = delete;
    // For callable values (hooks).
    template <class... Args>
    decltype(auto) operator()(Args&&... args) const {
        return get()(std::forward<Args>(args)...);
    }
    // For values that test as set or unset (hooks, handles); plain numbers and flags
    // convert through T& instead.
    explicit operator bool() const
        requires(!std::is_arithmetic_v<T> && std::is_constructible_v<bool, const T&>) {
        return static_cast<bool>(get());
    }

private:
    std::size_t slot_;
    T initial_;
};

}  // namespace eng
