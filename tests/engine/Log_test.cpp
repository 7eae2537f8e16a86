/*
 * Checks that the minimum level filters messages and that nested captures unwind in order.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include "LogCapture.h"

namespace {

TEST(Log, SinkReceivesMessagesAtOrAboveTheMinimumLevel) {
    LogCapture capture;
    eng::Log::setMinimumLevel(eng::Log::Level::Warning);
    eng::Log::info("dropped");
    eng::Log::warning("kept");
    eng::Log::error("also kept");
    // The level is set through a static call and LogCapture restores only the sink, so a test that
    // changes the level has to set it again by hand.
    eng::Log::setMinimumLevel(eng::Log::Level::Info);
    eng::Log::info("now kept");
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(capture.lines[0].message, "kept");
    EXPECT_EQ(capture.lines[0].level, eng::Log::Level::Warning);
    EXPECT_EQ(capture.lines[1].level, eng::Log::Level::Error);
    EXPECT_EQ(capture.lines[2].message, "now kept");
}

TEST(Log, RemovingTheCaptureRestoresThePreviousSink) {
    LogCapture outer;
    {
        LogCapture inner;
        eng::Log::error("inner");
        EXPECT_EQ(inner.lines.size(), 1u);
    }
    // With inner gone this reaches outer, whose single line also shows that "inner" was not passed
    // on to it.
    eng::Log::error("outer");
    ASSERT_EQ(outer.lines.size(), 1u);
    EXPECT_EQ(outer.lines[0].message, "outer");
}

}  // namespace
