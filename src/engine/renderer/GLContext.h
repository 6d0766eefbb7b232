// Which GL context (if any) is current on the main thread. Views mark a context as made
// or lost; GL objects remember the generation they were made in so that they never delete
// a name that belongs to a context that is gone (tests and the window make new contexts).
#pragma once

#include <cstdint>
#include <functional>

namespace ve {

class GLContext {
public:
    // A new context is current: bumps the generation and runs the "context ready" hooks
    // (the renderer installs texture uploads there).
    static void markCreated();
    // The current context is about to go away: runs the "context lost" hooks first.
    static void markDestroyed();

    static bool isCurrent();
    // 0 while no context was ever made.
    static uint32_t generation();
    // True when a GL object made in `gen` may still be used or deleted.
    static bool isAlive(uint32_t gen) { return gen != 0 && isCurrent() && gen == generation(); }

    // Hooks live for the whole process (they are wiring, not state).
    static void addReadyHook(std::function<void()> hook);
    static void addLostHook(std::function<void()> hook);
};

} // namespace ve
