#include "engine/base/CachePurge.h"

#include <map>
#include <mutex>
#include <utility>

#include "engine/base/ProcessReset.h"

namespace ve {

namespace {
std::mutex g_mutex;
std::map<int, std::function<void()>> g_handlers;
// Outlives resets: an id is never handed out twice in one process.
int g_nextId = 0;
ProcessResetOnce g_reset([] {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handlers.clear();
});
} // namespace

int CachePurge::add(std::function<void()> handler) {
    if (!handler) return -1;
    std::lock_guard<std::mutex> lock(g_mutex);
    int id = ++g_nextId;
    g_handlers[id] = std::move(handler);
    g_reset.arm();
    return id;
}

void CachePurge::remove(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handlers.erase(id);
}

void CachePurge::purge() {
    std::map<int, std::function<void()>> handlers;
    {
        // Copy: a handler may register or remove handlers.
        std::lock_guard<std::mutex> lock(g_mutex);
        handlers = g_handlers;
    }
    for (auto& entry : handlers) entry.second();
}

} // namespace ve
