// The scheduler: order within a tick, the timer rule, changes from inside callbacks,
// pausing, and functions handed over from other threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/scheduler/Scheduler.h"
#include "support/TestSupport.h"

namespace {

using ve::Scheduler;

class SchedulerTest : public vt::EngineTest {
protected:
    Scheduler scheduler;
    std::vector<std::string> log;
    // Only the addresses of these two integers are used, as distinct identities for targets; their
    // values play no part.
    int targetA = 0, targetB = 0;
    void* a = &targetA;
    void* b = &targetB;

    auto recorder(const std::string& name) {
        // The name is captured by copy because the callback runs long after the argument is gone.
        return [this, name](float) { log.push_back(name); };
    }
    void ticks(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) scheduler.tick(dt);
    }
};

TEST_F(SchedulerTest, OrderWithinATick) {
    // Registration order is deliberately unlike the expected order. Updates run first by rising
    // priority, so -1 precedes 5 although it was added later. Timers follow in the order they were
    // scheduled, b before a, then the action step and last the queued function. Both timers use
    // the key "t" without clashing because their targets differ.
    scheduler.setActionStep(recorder("actions"));
    scheduler.schedule(recorder("timer b"), b, 0, false, "t");
    scheduler.schedule(recorder("timer a"), a, 0, false, "t");
    scheduler.scheduleUpdate(a, 5, recorder("update a (5)"));
    scheduler.scheduleUpdate(b, -1, recorder("update b (-1)"));
    scheduler.performFunctionInMainThread([this] { log.push_back("queued"); });
    scheduler.tick(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"update b (-1)", "update a (5)", "timer b", "timer a", "actions",
                                             "queued"}));
}

TEST_F(SchedulerTest, TimerRule) {
    // Frame times of 0.1 s; each row lists the ticks (1-based) in which the timer fires.
    struct Case {
        const char* name;
        float interval;
        // Counts the firings after the first one, so 2 means three in all and 0 means one.
        unsigned int repeat;
        // Time until the first firing; with 0 here, the interval sets the first wait.
        float delay;
        std::vector<int> fires;
    };
    // A delay of 0.25 is reached in tick 3, when 0.3 s have passed. An interval of 0.05 fits twice
    // into each 0.1 s tick, so repeat 3 gives four firings, two in each of the first two ticks.
    const Case cases[] = {
        {"every frame", 0, Scheduler::REPEAT_FOREVER, 0, {1, 2, 3, 4, 5, 6}},
        {"interval 0.3", 0.3f, Scheduler::REPEAT_FOREVER, 0, {3, 6}},
        {"once", 0, 0, 0, {1}},
        {"once after 0.25", 0, 0, 0.25f, {3}},
        {"delay 0.2 then twice more every 0.2", 0.2f, 2, 0.2f, {2, 4, 6}},
        {"interval shorter than a frame", 0.05f, 3, 0, {1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler s;
        std::vector<int> fired;
        int tick = 0;
        // The callback holds tick by reference, so it records the number of the tick now running.
        s.schedule([&](float) { fired.push_back(tick); }, a, c.interval, c.repeat, c.delay, false, "k");
        for (tick = 1; tick <= 6; ++tick) s.tick(0.1f);
        EXPECT_EQ(fired, c.fires);
        // Each finite timer uses up its firings within six ticks and must then have removed
        // itself.
        EXPECT_EQ(s.isScheduled("k", a), c.repeat == Scheduler::REPEAT_FOREVER);
    }
}

TEST_F(SchedulerTest, ChangesFromInsideCallbacks) {
    int selfRemoving = 0, added = 0, replaced = 0;
    scheduler.schedule(
        [&](float) {
            ++selfRemoving;
            // A callback may remove its own timer while it runs, and the rest of its body still
            // executes.
            scheduler.unschedule("self", a);
            // Scheduled during the tick: first runs in the next one.
            scheduler.schedule([&](float) { ++added; }, a, 0, false, "added");
        },
        a, 0, false, "self");
    scheduler.schedule(
        [&](float) {
            ++replaced;
            // Reusing the same key and target replaces the running timer. The replacement waits
            // for the next tick, which keeps replaced at 1 after the first tick; two more ticks
            // add 100 each, giving 201.
            scheduler.schedule([&](float) { replaced += 100; }, b, 0, false, "same");
        },
        b, 0, false, "same");
    scheduler.tick(0.1f);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(replaced, 1);
    ticks(2);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(replaced, 201);
    // A timer removed by an earlier one in the same tick does not run.
    int later = 0;
    // Target a was scheduled before b, so the remover gets its turn before the timer it removes.
    scheduler.schedule([&](float) { scheduler.unschedule("later", b); }, a, 0, false, "remover");
    scheduler.schedule([&](float) { ++later; }, b, 0, false, "later");
    scheduler.tick(0.1f);
    EXPECT_EQ(later, 0);
}

TEST_F(SchedulerTest, PausedTargetsDoNotRunOrCountTime) {
    int fired = 0, updates = 0;
    scheduler.schedule([&](float) { ++fired; }, a, 0.25f, false, "t");
    scheduler.scheduleUpdate(a, 0, [&](float) { ++updates; });
    scheduler.tick(0.2f);
    scheduler.pauseTarget(a);
    // The timer holds 0.2 of its 0.25 s when paused. This full second must not count, so the 0.05
    // s tick after resuming is just enough to fire it once.
    ticks(5, 0.2f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(updates, 1);
    scheduler.resumeTarget(a);
    scheduler.tick(0.05f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(updates, 2);
    // A target that starts paused keeps that state for what is scheduled later.
    int pausedFired = 0;
    scheduler.schedule([&](float) { ++pausedFired; }, b, 0, true, "p");
    // Passing false does not wake the target: b is already paused, and that state wins over the
    // argument.
    scheduler.schedule([&](float) { ++pausedFired; }, b, 0, false, "q");
    ticks(2);
    EXPECT_EQ(pausedFired, 0);
    // Removes the timers and the per-frame update of the target together.
    scheduler.unscheduleAllForTarget(a);
    EXPECT_FALSE(scheduler.isScheduled("t", a));
    EXPECT_FALSE(scheduler.hasUpdate(a));
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunAtTheNextTick) {
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) scheduler.performFunctionInMainThread([&] { ++ran; });
    });
    // Joining first ensures all 100 functions are queued before the tick. They run on the thread
    // that calls tick, so ran needs no lock.
    worker.join();
    EXPECT_EQ(ran, 0);
    scheduler.tick(0.016f);
    EXPECT_EQ(ran, 100);
    // Queued while running: next tick.
    scheduler.performFunctionInMainThread([&] { scheduler.performFunctionInMainThread([&] { ran += 10; }); });
    // Runs the outer function, which queues the inner one. Leaving that for the following tick
    // means a function that keeps requeueing itself cannot hold a tick open forever.
    scheduler.tick(0.016f);
    EXPECT_EQ(ran, 100);
    scheduler.tick(0.016f);
    EXPECT_EQ(ran, 110);
}

} // namespace
