/*
 * Posts from a worker thread and from inside a running task, and checks order, timing and the task
 * count that drain returns.
 */
#include "engine/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(MainThreadQueue, RunsTasksFromWorkersInPostingOrderOnDrain) {
    eng::MainThreadQueue queue;
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) queue.post([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    // The join makes this read free of races; an empty vector shows that post only stores tasks.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(queue.drain(), 100u);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
    EXPECT_TRUE(queue.empty());
}

TEST(MainThreadQueue, TaskPostedWhileDrainingWaitsForTheNextDrain) {
    eng::MainThreadQueue queue;
    int runs = 0;
    queue.post([&] {
        ++runs;
        queue.post([&] { ++runs; });
    });
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 1);
    // The nested task stayed in the queue, so it is counted here and not in the first drain.
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 2);
}

}  // namespace
