#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace TARN::LUDO {

// A first-in-first-out queue of actions received from other devices, run when the match
// is ready for them.
class QueueManager {
public:
    using Action = std::function<void()>;

    void Add(Action action) { actions_.push_back(std::move(action)); }
    // The oldest action, taken out of the queue; empty when there is none.
    Action Pop();
    bool IsEmpty() const { return actions_.empty(); }
    std::size_t Count() const { return actions_.size(); }
    void Empty() { actions_.clear(); }

private:
    std::deque<Action> actions_;
};

}  // namespace TARN::LUDO
