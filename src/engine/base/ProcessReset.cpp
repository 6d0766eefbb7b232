#include "engine/base/ProcessReset.h"

#include <mutex>
#include <vector>

namespace ve {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
std::vector<std::function<void()>>& teardowns() {
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void onProcessReset(std::function<void()> reset) {
    std::lock_guard<std::mutex> lock(g_mutex);
    resets().push_back(std::move(reset));
}

void onProcessResetFirst(std::function<void()> teardown) {
    std::lock_guard<std::mutex> lock(g_mutex);
    teardowns().push_back(std::move(teardown));
}

void resetProcessState() {
    std::vector<std::function<void()>> first;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        first.swap(teardowns());
    }
    for (auto it = first.rbegin(); it != first.rend(); ++it) (*it)();
    std::vector<std::function<void()>> pending;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        pending.swap(resets());
    }
    // A reset may create or touch another singleton that registers again; those land in
    // the fresh list and run at the next reset.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) (*it)();
}

ProcessResetOnce::ProcessResetOnce(std::function<void()> reset) : m_state(std::make_shared<State>()) {
    m_state->reset = std::move(reset);
}

ProcessResetOnce::~ProcessResetOnce() { m_state->alive.store(false); }

void ProcessResetOnce::arm() {
    if (m_state->armed.exchange(true)) return;
    // The registered reset holds the state, not this object, which may be gone by then.
    onProcessReset([state = m_state] {
        if (!state->alive.load()) return;
        state->reset();
        state->armed.store(false);
    });
}

} // namespace ve
