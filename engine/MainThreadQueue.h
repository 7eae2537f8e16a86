#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Callbacks posted from worker threads (network, backend, HTTP, ads, purchases) wait here
// until the main thread drains the queue once per frame; game code stays single-threaded.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // Safe from any thread.
    void post(Task task);
    // Runs every task posted before the call, in posting order, on the calling thread.
    // Tasks posted while draining run on the next drain. Returns how many ran.
    std::size_t drain();
    bool empty() const;

    // The queue the current context's runtime drains each frame. Workers post to the
    // queue they were handed, never to main() of their own thread.
    static MainThreadQueue& main();

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace eng
