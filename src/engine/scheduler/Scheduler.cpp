/*
 * Drives callbacks from lists of heap-allocated entries that the scheduling calls fill and tick
 * walks. Removal only sets a mark, so an entry stays valid while its own callback runs;
 * purgeRemoved frees marked entries when a tick ends, or at once when none is running. Entries are
 * stamped with the tick index they were scheduled in, which holds them back until a later tick.
 * Only the queue of functions has a mutex; timers, updates and pauses are handled without one, so
 * they belong to the thread that calls tick.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace ve {

namespace {
// Frame times are floats summed in doubles; a sum that misses a boundary by rounding only
// still counts as having reached it.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (Timer* timer : m_timers) delete timer;
    for (Update* update : m_updates) delete update;
}

void Scheduler::tick(float dt) {
    dt *= m_timeScale;
    // Raised before anything runs, so the stamps sort entries out: one scheduled between ticks 4
    // and 5 is stamped 4 and runs in tick 5, one scheduled by a callback inside tick 5 is stamped
    // 5 and waits for tick 6.
    ++m_tickIndex;
    m_ticking = true;
    runUpdates(dt);
    runTimers(dt);
    if (m_actionStep) m_actionStep(dt);
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(m_functionsMutex);
        // Taking the whole batch and running it after the lock is released lets a function queue
        // another one without deadlocking; that one waits for the next tick.
        functions.swap(m_functions);
    }
    for (auto& fn : functions) fn();
    m_ticking = false;
    purgeRemoved();
}

void Scheduler::runUpdates(float dt) {
    // Index loop: callbacks may schedule more updates, which land at the end.
    for (size_t i = 0; i < m_updates.size(); ++i) {
        Update* update = m_updates[i];
        if (update->removed || update->createdInTick >= m_tickIndex) continue;
        if (m_pausedTargets.count(update->target)) continue;
        Callback fn = update->fn; // the callback may replace or remove its own entry
        fn(dt);
    }
}

void Scheduler::runTimers(float dt) {
    for (size_t i = 0; i < m_timers.size(); ++i) {
        Timer* timer = m_timers[i];
        if (timer->removed || timer->createdInTick >= m_tickIndex) continue;
        if (m_pausedTargets.count(timer->target)) continue;
        if (!advanceTimer(*timer, dt)) timer->removed = true;
    }
}

// With delay 1, interval 0.5 and a dt of 2.1, the delay fires and leaves 1.1, two intervals fire
// and 0.1 is carried to the next tick.
bool Scheduler::advanceTimer(Timer& timer, float dt) {
    // runTimers skips timers stamped in the current tick, so a stamp that differs after the
    // callback means schedule refilled this same object, whose new time must not be used up here.
    const uint64_t generation = timer.createdInTick;
    // After a firing: false when the timer ended; the caller also stops when the callback
    // scheduled the same key again (the fresh timer starts next tick).
    auto fired = [&](float nominal, bool& keepGoing) {
        bool alive = fire(timer, nominal);
        keepGoing = alive && timer.createdInTick == generation;
        return alive;
    };
    bool keepGoing = true;
    timer.elapsed += dt;
    if (!timer.delayDone && timer.delay > 0) {
        // A delay of 1 with 0.9999995 accumulated passes; the tiny negative rest stays in elapsed.
        if (timer.elapsed + kTimeEpsilon < timer.delay) return true;
        timer.elapsed -= timer.delay;
        timer.delayDone = true;
        if (!fired(static_cast<float>(timer.delay), keepGoing)) return false;
        if (!keepGoing) return true;
        if (timer.interval <= 0) {
            timer.elapsed = 0;
            return true;
        }
    }
    timer.delayDone = true;
    if (timer.interval <= 0) {
        timer.elapsed = 0;
        return fired(dt, keepGoing);
    }
    while (timer.elapsed + kTimeEpsilon >= timer.interval) {
        timer.elapsed -= timer.interval;
        if (!fired(static_cast<float>(timer.interval), keepGoing)) return false;
        if (!keepGoing) return true;
    }
    return true;
}

// Runs the callback once; false when the timer is finished or was removed meanwhile.
bool Scheduler::fire(Timer& timer, float nominal) {
    ++timer.timesFired;
    // The first run is not counted as a repeat: with repeat 2 the third firing has timesFired 3
    // and is the last.
    bool last = timer.repeat != REPEAT_FOREVER && timer.timesFired > timer.repeat;
    // Keep the callback alive even if it replaces its own timer.
    Callback fn = timer.fn;
    // Marked before the call, so a callback that schedules its own key again gets a new Timer
    // instead of this one, which is about to be freed.
    if (last) timer.removed = true;
    fn(nominal);
    return !last && !timer.removed;
}

// The predicates free entries as they go, which works because remove_if asks once per element and
// erase drops the stale pointers at the tail without reading them. Must not run while tick is
// walking the lists.
void Scheduler::purgeRemoved() {
    auto timerEnd = std::remove_if(m_timers.begin(), m_timers.end(), [](Timer* t) {
        if (!t->removed) return false;
        delete t;
        return true;
    });
    m_timers.erase(timerEnd, m_timers.end());
    auto updateEnd = std::remove_if(m_updates.begin(), m_updates.end(), [](Update* u) {
        if (!u->removed) return false;
        delete u;
        return true;
    });
    m_updates.erase(updateEnd, m_updates.end());
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, void* target) const {
    for (Timer* timer : m_timers)
        if (!timer->removed && timer->target == target && timer->key == key) return timer;
    return nullptr;
}

bool Scheduler::hasAnything(void* target) const {
    for (Timer* timer : m_timers)
        if (!timer->removed && timer->target == target) return true;
    return hasUpdate(target);
}

void Scheduler::schedule(Callback fn, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    if (!fn) return;
    if (!hasAnything(target)) {
        if (paused)
            m_pausedTargets.insert(target);
        else
            m_pausedTargets.erase(target);
    }
    Timer* timer = findTimer(key, target);
    if (!timer) {
        timer = new Timer();
        m_timers.push_back(timer);
    }
    timer->fn = std::move(fn);
    timer->target = target;
    timer->key = key;
    timer->interval = interval > 0 ? interval : 0;
    timer->delay = delay > 0 ? delay : 0;
    timer->repeat = repeat;
    timer->elapsed = 0;
    timer->timesFired = 0;
    timer->delayDone = false;
    timer->createdInTick = m_tickIndex;
}

void Scheduler::schedule(Callback fn, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(fn), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) timer->removed = true;
    if (!m_ticking) purgeRemoved();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(void* target, int priority, Callback fn, bool paused) {
    if (!fn) return;
    if (!hasAnything(target)) {
        if (paused)
            m_pausedTargets.insert(target);
        else
            m_pausedTargets.erase(target);
    }
    // Marked rather than refilled, because a new priority can mean another place in the sorted
    // list.
    for (Update* update : m_updates)
        if (!update->removed && update->target == target) update->removed = true;
    auto* update = new Update();
    update->fn = std::move(fn);
    update->target = target;
    update->priority = priority;
    update->order = ++m_updateOrder;
    update->createdInTick = m_tickIndex;
    // Keep the list sorted by priority; equal priorities keep their order of scheduling.
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), update,
                               [](const Update* a, const Update* b) { return a->priority < b->priority; });
    m_updates.insert(at, update);
    if (!m_ticking) purgeRemoved();
}

void Scheduler::unscheduleUpdate(void* target) {
    for (Update* update : m_updates)
        if (update->target == target) update->removed = true;
    if (!m_ticking) purgeRemoved();
}

bool Scheduler::hasUpdate(void* target) const {
    for (Update* update : m_updates)
        if (!update->removed && update->target == target) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (Timer* timer : m_timers)
        if (timer->target == target) timer->removed = true;
    for (Update* update : m_updates)
        if (update->target == target) update->removed = true;
    // Targets are known by address only; a pause left behind would also hit a later object at the
    // same address.
    m_pausedTargets.erase(target);
    if (!m_ticking) purgeRemoved();
}

void Scheduler::unscheduleAll() {
    for (Timer* timer : m_timers) timer->removed = true;
    for (Update* update : m_updates) update->removed = true;
    m_pausedTargets.clear();
    if (!m_ticking) purgeRemoved();
}

// A pause on a target with nothing scheduled does not last: its first schedule call sets the state
// from its own flag.
void Scheduler::pauseTarget(void* target) { m_pausedTargets.insert(target); }
void Scheduler::resumeTarget(void* target) { m_pausedTargets.erase(target); }
bool Scheduler::isTargetPaused(void* target) const { return m_pausedTargets.count(target) != 0; }

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(m_functionsMutex);
    m_functions.push_back(std::move(fn));
}

void Scheduler::removeAllFunctionsToBePerformedInMainThread() {
    // Reaches only what still waits in the queue; a batch that tick has already swapped out runs
    // on.
    std::lock_guard<std::mutex> lock(m_functionsMutex);
    m_functions.clear();
}

} // namespace ve
