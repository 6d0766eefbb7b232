/*
 * Covers the clock in its manual and wall modes, then the log with its capture and level filter.
 * Clock mode and log level are shared by the whole process, so each test sets the mode it needs,
 * and the filter test puts the level back.
 */
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "support/TestSupport.h"

namespace {

TEST(Clock, ManualTimeMovesOnlyWhenTold) {
    vt::ManualClock clock(5'000);
    EXPECT_TRUE(ve::Clock::isManual());
    EXPECT_EQ(ve::Clock::nowMs(), 5'000);
    // Sixty frames of 1/60 s add up to one second: rounding never costs a millisecond.
    for (int i = 0; i < 60; ++i) clock.advanceSeconds(1.0 / 60.0);
    EXPECT_EQ(ve::Clock::nowMs(), 6'000);
    clock.advanceMs(250);
    EXPECT_EQ(ve::Clock::nowMs(), 6'250);
    EXPECT_NEAR(ve::Clock::nowSeconds(), 6.25, 1e-6);
}

TEST(Clock, WallModeIsMillisecondsSince1970) {
    ve::Clock::useWall();
    const int64_t now = ve::Clock::nowMs();
    EXPECT_GT(now, 1'600'000'000'000);   // after 2020
    EXPECT_LT(now, 4'100'000'000'000);   // before 2100
    ve::Clock::advanceMs(100000);        // no effect on the wall
    // The 100000 ms step is far more than the 5000 ms allowed, so a wall clock that obeyed
    // advanceMs would fail here.
    EXPECT_LT(ve::Clock::nowMs() - now, 5'000);
}

TEST(Log, CaptureSeesFormattedLinesFromAnyThread) {
    vt::LogCapture capture;
    ve::log(ve::LogPriority::Debug, "WJUtils", "%s: %s", "routine", "message");
    std::thread worker([] { VE_LOGW("Worker", "value %d", 42); });
    // Joining first guarantees that the worker's line is captured, and that it comes second.
    worker.join();
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].priority, ve::LogPriority::Debug);
    EXPECT_EQ(lines[0].tag, "WJUtils");
    EXPECT_EQ(lines[0].text, "routine: message");
    EXPECT_EQ(lines[1].text, "value 42");
    // Counting matches part of a line in its "tag: text" form.
    EXPECT_EQ(capture.count("Worker: value"), 1u);
}

TEST(Log, PriorityLettersAndLevelFilter) {
    EXPECT_EQ(ve::logPriorityLetter(ve::LogPriority::Verbose), 'V');
    EXPECT_EQ(ve::logPriorityLetter(ve::LogPriority::Debug), 'D');
    EXPECT_EQ(ve::logPriorityLetter(ve::LogPriority::Info), 'I');
    EXPECT_EQ(ve::logPriorityLetter(ve::LogPriority::Warn), 'W');
    EXPECT_EQ(ve::logPriorityLetter(ve::LogPriority::Error), 'E');
    vt::LogCapture capture;
    ve::setLogLevel(ve::LogPriority::Warn);
    VE_LOGD("T", "dropped");
    VE_LOGE("T", "kept");
    // Restored before the checks, so a failed assertion cannot leave later tests with a filtered
    // log.
    ve::setLogLevel(ve::LogPriority::Verbose);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, "kept");
}

} // namespace
