/*
 * Collects callbacks under a mutex and runs them in batches on the draining thread.
 */
#include "engine/MainThreadQueue.h"

#include "engine/Context.h"

namespace eng {

void MainThreadQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::drain() {
    std::vector<Task> ready;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole list lets tasks run unlocked, so a task can post without deadlock.
        ready.swap(tasks_);
    }
    for (Task& task : ready) task();
    return ready.size();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

MainThreadQueue& MainThreadQueue::main() {
    return Context::current().get<MainThreadQueue>();
}

}  // namespace eng
