/*
 * Makes a single Scheduler on first demand with double-checked locking, and hooks its deletion to
 * the process reset.
 */
#include "engine/scheduler/MainScheduler.h"

#include <atomic>
#include <mutex>

#include "engine/base/ProcessReset.h"
#include "engine/scheduler/Scheduler.h"

namespace ve {

namespace {
std::mutex g_mutex;
// Read without the lock: other threads queue functions on it (host answers).
std::atomic<Scheduler*> g_scheduler{nullptr};
} // namespace

Scheduler* MainScheduler::get() {
    if (Scheduler* scheduler = g_scheduler.load()) return scheduler;
    std::lock_guard<std::mutex> lock(g_mutex);
    // Another thread may have made it while this one waited for the lock; without this second look
    // both would make one.
    if (Scheduler* scheduler = g_scheduler.load()) return scheduler;
    auto* scheduler = new Scheduler();
    g_scheduler.store(scheduler);
    onProcessReset([] {
        Scheduler* gone = g_scheduler.exchange(nullptr);
        delete gone;
    });
    return scheduler;
}

Scheduler* MainScheduler::peek() { return g_scheduler.load(); }

} // namespace ve
