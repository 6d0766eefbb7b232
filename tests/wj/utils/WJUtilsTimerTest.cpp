// Delayed execution on the engine scheduler, stepped frame by frame.
#include <gtest/gtest.h>

#include "engine/base/ProcessReset.h"
#include "engine/platform/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"
#include "wj/utils/WJUtilsTimer.h"

namespace {

// Steps the director's main loop by a fixed 0.1 seconds per frame, so a delay turns into a frame
// count: 0.5 seconds is due on the fifth frame. Delayed calls are scheduled on the one shared
// timer object, under keys numbered by a counter.
class WJUtilsTimerTest : public vt::EngineTest {
protected:
    static void frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) ve::Director::getInstance()->mainLoop(dt);
    }
};

TEST_F(WJUtilsTimerTest, DelayedCallRunsOnceAfterItsDelay) {
    std::vector<float> calls;
    WJUtils::delayExecute(0.5f, [&](float elapsed) { calls.push_back(elapsed); });
    ve::Scheduler* scheduler = ve::Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled("_utilsTimer1", WJUtils::s_timer));

    frames(4);
    EXPECT_TRUE(calls.empty());
    frames(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 0.5f, 1e-4);
    // Running well past the delay shows that the call does not repeat, and its key must be gone
    // from the scheduler.
    frames(20);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(scheduler->isScheduled("_utilsTimer1", WJUtils::s_timer));
}

TEST_F(WJUtilsTimerTest, EachCallHasItsOwnKey) {
    int first = 0, second = 0, immediate = 0;
    // The three ways in share one counter and one timer, so their keys run from 1 to 3. With a
    // shared key, the two calls of equal delay could not both stay scheduled.
    WJUtilsTimer::delayExecute(0.3f, [&](float) { ++first; });
    WJUtils::getTimer()->execute(0.3f, [&](float) { ++second; });
    WJUtils::delayExecute(0.0f, [&](float) { ++immediate; });
    EXPECT_EQ(WJUtilsTimer::s_delayCount, 3);
    ve::Scheduler* scheduler = ve::Director::getInstance()->getScheduler();
    for (const char* key : {"_utilsTimer1", "_utilsTimer2", "_utilsTimer3"})
        EXPECT_TRUE(scheduler->isScheduled(key, WJUtils::s_timer)) << key;

    frames(1);
    EXPECT_EQ(immediate, 1); // no delay: the next frame
    frames(2);
    EXPECT_EQ(first + second, 2); // two calls with the same delay both run
    frames(5);
    EXPECT_EQ(first + second + immediate, 3);
}

TEST_F(WJUtilsTimerTest, TheTimerIsOneObjectForTheProcess) {
    WJUtilsTimer* timer = WJUtils::getTimer();
    EXPECT_EQ(WJUtils::getTimer(), timer);
    EXPECT_EQ(WJUtils::s_timer, timer);
    frames(2); // survives the autorelease pool
    // A count of 1 after the pool has drained means that one lasting reference keeps the timer
    // alive.
    EXPECT_EQ(timer->getReferenceCount(), 1u);

    int calls = 0;
    WJUtils::delayExecute(0.1f, [&](float) { ++calls; });
    // The reset drops the timer and sets the counter back to 0, so numbering starts afresh. The
    // three frames that follow exceed the 0.1 second delay, so a surviving call would show up in
    // the count.
    ve::resetProcessState(); // a waiting call does not outlive the process state
    EXPECT_EQ(WJUtils::s_timer, nullptr);
    EXPECT_EQ(WJUtilsTimer::s_delayCount, 0);
    frames(3);
    EXPECT_EQ(calls, 0);
}

} // namespace
