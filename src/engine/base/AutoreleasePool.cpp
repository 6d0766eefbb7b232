/*
 * Holds references to be dropped later, in one process-wide pool created on first use and deleted
 * by a process reset. g_poolMutex guards the pointer, m_mutex the list; neither is held while
 * objects are released.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/ProcessReset.h"
#include "engine/base/RefCounted.h"

namespace ve {

namespace {
AutoreleasePool* g_pool = nullptr;
std::mutex g_poolMutex;
} // namespace

AutoreleasePool* AutoreleasePool::getInstance() {
    std::lock_guard<std::mutex> lock(g_poolMutex);
    if (g_pool) return g_pool;
    g_pool = new AutoreleasePool();
    onProcessReset([] {
        AutoreleasePool* pool = nullptr;
        {
            // Held just for the read: a destructor run by clear() may call getInstance(), which
            // takes this non-recursive mutex.
            std::lock_guard<std::mutex> lock(g_poolMutex);
            pool = g_pool;
        }
        if (!pool) return;
        // Releasing may autorelease again (destructors), so the pool stays in place while
        // it drains and goes only once empty.
        pool->clear();
        std::lock_guard<std::mutex> lock(g_poolMutex);
        g_pool = nullptr;
        delete pool;
    });
    return g_pool;
}

// Takes over a reference without retaining; an object added twice is released twice.
void AutoreleasePool::addObject(RefCounted* object) {
    if (!object) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_objects.push_back(object);
}

void AutoreleasePool::clear() {
    for (;;) {
        std::vector<RefCounted*> pending;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_objects.empty()) return;
            // Swapped out so release() runs unlocked and a destructor can add objects, which the
            // next round picks up.
            pending.swap(m_objects);
        }
        for (RefCounted* object : pending) object->release();
    }
}

bool AutoreleasePool::contains(const RefCounted* object) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

size_t AutoreleasePool::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objects.size();
}

} // namespace ve
