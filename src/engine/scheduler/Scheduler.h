// The scheduler: everything that happens "later" on the main thread. It holds per-frame
// update callbacks (ordered by priority), keyed timers (by target and key), the step of
// the running actions, and a queue of functions handed over by other threads.
//
// One tick (one frame of dt seconds) runs, in this order:
//   1. update callbacks, lower priority first, equal priorities in order of scheduling;
//   2. keyed timers in order of scheduling (a timer scheduled again keeps its place);
//   3. the action step installed with setActionStep (the stage's action manager);
//   4. the functions queued with performFunctionInMainThread, in order of queueing.
// Anything scheduled during a tick (from inside a callback) first runs in the next tick,
// and its time starts counting there. Unscheduling takes effect at once, also for the
// callback that is running. Targets are opaque pointers; a paused target keeps its
// timers and updates but they do not run (and their time does not count).
//
// Timer rule: a timer accumulates the frame times of the ticks it sees. With a delay, it
// first fires once the delay has accumulated; then it fires every time a further interval
// has accumulated (several times in one tick when the tick is long); with interval 0 it
// fires once in every tick. After 1 + repeat firings it is removed; repeat = REPEAT_FOREVER
// never ends. The callback receives the nominal time of that firing: the delay for the
// delayed firing, the interval for the others, the tick's dt when the interval is 0.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ve {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One frame of dt seconds (scaled by the time scale).
    void tick(float dt);
    // Number of ticks started so far; actions and timers use it to tell which frame they
    // were created in.
    uint64_t getTickIndex() const { return m_tickIndex; }
    bool isTicking() const { return m_ticking; }

    // Multiplies every dt the scheduler hands out (1 by default).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // Keyed timer. Scheduling a key the target already has replaces that timer (callback,
    // interval, repeat and delay) and restarts its time. The paused flag sets the target's
    // paused state only when the target has nothing scheduled yet.
    void schedule(Callback fn, void* target, float interval, unsigned int repeat, float delay, bool paused,
                  const std::string& key);
    // Repeats forever without delay.
    void schedule(Callback fn, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Per-frame update of a target; one per target (scheduling again replaces it).
    void scheduleUpdate(void* target, int priority, Callback fn, bool paused = false);
    void unscheduleUpdate(void* target);
    bool hasUpdate(void* target) const;

    // Removes the target's timers and update and forgets its paused state.
    void unscheduleAllForTarget(void* target);
    // Removes every timer and update of every target (the action step and the queued
    // functions stay).
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // The step of the running actions, run after the timers in every tick.
    void setActionStep(Callback step) { m_actionStep = std::move(step); }

    // Thread-safe: runs fn on the main thread at the end of the next tick.
    void performFunctionInMainThread(std::function<void()> fn);
    // Drops queued functions that have not run yet.
    void removeAllFunctionsToBePerformedInMainThread();

private:
    struct Timer {
        Callback fn;
        void* target = nullptr;
        std::string key;
        double interval = 0;
        double delay = 0;
        unsigned int repeat = 0;
        double elapsed = 0;
        unsigned int timesFired = 0;
        bool delayDone = false;
        bool removed = false;
        uint64_t createdInTick = 0;
    };
    struct Update {
        Callback fn;
        void* target = nullptr;
        int priority = 0;
        uint64_t order = 0;
        bool removed = false;
        uint64_t createdInTick = 0;
    };

    void runUpdates(float dt);
    void runTimers(float dt);
    // Fires the timer as often as its accumulated time allows; false once it is finished.
    bool advanceTimer(Timer& timer, float dt);
    bool fire(Timer& timer, float nominal);
    void purgeRemoved();
    bool hasAnything(void* target) const;
    Timer* findTimer(const std::string& key, void* target) const;

    float m_timeScale = 1.0f;
    uint64_t m_tickIndex = 0;
    bool m_ticking = false;
    uint64_t m_updateOrder = 0;

    // Owned; in order of scheduling. Removed entries are marked and freed after the tick.
    std::vector<Timer*> m_timers;
    std::vector<Update*> m_updates;
    std::unordered_set<void*> m_pausedTargets;
    Callback m_actionStep;

    std::mutex m_functionsMutex;
    std::vector<std::function<void()>> m_functions;
};

} // namespace ve
