/*
 * Keeps a mutex-guarded table of idle checks and asks them in turn; waitUntilIdle() polls that
 * answer against a steady-clock deadline. With no sources registered the answer is idle.
 */
#include "engine/base/BackgroundWork.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace ve {

namespace {

std::mutex g_mutex;
std::map<int, BackgroundWork::IdleCheck> g_sources;
int g_nextId = 0;

} // namespace

int BackgroundWork::addSource(IdleCheck isIdle) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sources[++g_nextId] = std::move(isIdle);
    return g_nextId;
}

void BackgroundWork::removeSource(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sources.erase(id);
}

bool BackgroundWork::isIdle() {
    // The checks run under g_mutex, so one that calls back into addSource(), removeSource() or
    // isIdle() would deadlock.
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& source : g_sources)
        if (!source.second()) return false;
    return true;
}

bool BackgroundWork::waitUntilIdle(double timeoutSeconds) {
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                              std::chrono::duration<double>(timeoutSeconds));
    // Checked before the deadline, so a timeout of 0 still succeeds when all is idle.
    while (!isIdle()) {
        if (Steady::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace ve
