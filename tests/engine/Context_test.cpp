/*
 * Checks that a context owns one instance of each part type and one copy of each per-game value,
 * and that these are kept apart between nested contexts and between threads. The newest context on
 * a thread is the current one, and the outer one returns when it ends. The namespace-scope values
 * below are therefore shared by the tests as names only: each test reads and writes them through
 * its own context.
 */
#include "engine/Context.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/MainThreadQueue.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

namespace {

// Plain global rather than a part, because the destructors below append to it while their context
// is going away; the test that reads it clears it first.
std::vector<std::string> ended;

struct Third {
    ~Third() { ended.push_back("third"); }
};
struct First {
    // Reaches for a part never made before; made while the context ends, it goes too.
    ~First() {
        ended.push_back("first");
        eng::Context::current().get<Third>();
    }
};
struct Second {
    ~Second() { ended.push_back("second"); }
};

TEST(Context, PartsAreMadeOnceAndEndNewestFirstWithTheContext) {
    ended.clear();
    {
        eng::Context game;
        First& first = game.get<First>();
        EXPECT_EQ(&game.get<First>(), &first);
        EXPECT_EQ(game.find<Second>(), nullptr);
        game.get<Second>();
        EXPECT_NE(game.find<Second>(), nullptr);
    }
    // Second was made last, so it ends first. First then ends, and its destructor makes Third,
    // which is destroyed last.
    EXPECT_EQ(ended, (std::vector<std::string>{"second", "first", "third"}));
}

TEST(Context, ResetDropsOnePartAndTheNextUseMakesItAgain) {
    eng::Context game;
    game.get<std::vector<int>>().push_back(4);
    game.reset<std::vector<int>>();
    EXPECT_EQ(game.find<std::vector<int>>(), nullptr);
    EXPECT_TRUE(game.get<std::vector<int>>().empty());
}

eng::PerGame<int> counter{7};
eng::PerGame<std::vector<int>> seen;

TEST(Context, PerGameValuesStartFromTheirInitialValueInEveryContext) {
    eng::Context outer;
    counter = 3;
    ++counter;
    seen->push_back(1);
    {
        eng::Context inner;
        EXPECT_EQ(*counter, 7);
        EXPECT_TRUE(seen->empty());
        counter = 9;
    }
    // The outer context is current again, with its own values.
    EXPECT_EQ(*counter, 4);
    EXPECT_EQ(seen->size(), 1u);
}

TEST(Context, ThreadsNeverShareAContext) {
    eng::Context game;
    counter = 1;
    eng::Random::shared().reseed(5);
    // A separate generator gives the expected first draw after seed 5 without advancing the shared
    // one.
    const std::uint64_t expectedDraw = eng::Random(5).next();
    int otherCounter = 0;
    std::uint64_t otherDraw = 0;
    std::thread other([&] {
        // A thread that makes no context gets one of its own.
        otherCounter = *counter;
        counter = 2;
        eng::Random::shared().reseed(5);
        otherDraw = eng::Random::shared().next();
    });
    other.join();
    EXPECT_EQ(otherCounter, 7);
    EXPECT_EQ(*counter, 1);
    EXPECT_EQ(otherDraw, expectedDraw);
    // The main thread still gets its first draw after seed 5, so the reseed and draw in the other
    // thread took nothing from it.
    EXPECT_EQ(eng::Random::shared().next(), expectedDraw);
}

TEST(Context, RuntimeClockAndQueueBelongToTheContextTheyWereMadeOrInstalledIn) {
    eng::Context outer;
    eng::ManualClock clock;
    eng::ScopedClock installed(clock);
    eng::Runtime runtime;
    int drained = 0;
    eng::MainThreadQueue::main().post([&] { ++drained; });
    {
        eng::Context inner;
        EXPECT_EQ(eng::Runtime::tryCurrent(), nullptr);
        EXPECT_NE(&eng::Clock::current(), &clock);
        EXPECT_TRUE(eng::MainThreadQueue::main().empty());
        eng::Runtime own;
        EXPECT_EQ(&eng::Runtime::current(), &own);
    }
    EXPECT_EQ(&eng::Runtime::current(), &runtime);
    EXPECT_EQ(&eng::Clock::current(), &clock);
    // The step drains the queue of the outer context, where the callback was posted before the
    // inner one existed.
    runtime.step();
    EXPECT_EQ(drained, 1);
}

}  // namespace
