#include "engine/renderer/GLContext.h"

#include <vector>

namespace ve {

namespace {
bool g_current = false;
uint32_t g_generation = 0;

// Never destroyed: a context owned by a static object may go away at exit after any
// ordinary static would have.
std::vector<std::function<void()>>& readyHooks() {
    static auto* hooks = new std::vector<std::function<void()>>();
    return *hooks;
}
std::vector<std::function<void()>>& lostHooks() {
    static auto* hooks = new std::vector<std::function<void()>>();
    return *hooks;
}
} // namespace

void GLContext::markCreated() {
    g_current = true;
    ++g_generation;
    for (auto& hook : readyHooks()) hook();
}

void GLContext::markDestroyed() {
    if (!g_current) return;
    for (auto& hook : lostHooks()) hook();
    g_current = false;
}

bool GLContext::isCurrent() {
    return g_current;
}

uint32_t GLContext::generation() {
    return g_generation;
}

void GLContext::addReadyHook(std::function<void()> hook) {
    readyHooks().push_back(std::move(hook));
    if (g_current) readyHooks().back()();
}

void GLContext::addLostHook(std::function<void()> hook) {
    lostHooks().push_back(std::move(hook));
}

} // namespace ve
