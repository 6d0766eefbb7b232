// Waiting for other threads' work: every source must be idle, a source that stays busy makes
// the wait give up after its time, and a removed source no longer counts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/base/BackgroundWork.h"

namespace {

TEST(BackgroundWork, WaitsUntilEverySourceIsIdle) {
    std::atomic<bool> busy{true};
    const int idle = ve::BackgroundWork::addSource([] { return true; });
    const int worker = ve::BackgroundWork::addSource([&] { return !busy.load(); });
    EXPECT_FALSE(ve::BackgroundWork::isIdle());
    EXPECT_FALSE(ve::BackgroundWork::waitUntilIdle(0.01)) << "a busy source makes the wait give up";
    std::thread finisher([&] { busy = false; });
    EXPECT_TRUE(ve::BackgroundWork::waitUntilIdle(30));
    finisher.join();
    busy = true;
    ve::BackgroundWork::removeSource(worker);
    EXPECT_TRUE(ve::BackgroundWork::isIdle()) << "a removed source does not count";
    ve::BackgroundWork::removeSource(idle);
}

} // namespace
