// Process-wide objects (singletons, caches, registries) register how to return to their
// initial state. Tests call resetProcessState() between cases so nothing leaks from one
// test into the next; the game itself never calls it.
#pragma once

#include <atomic>
#include <functional>
#include <utility>

namespace ve {

// Registers a reset; resets run in reverse order of registration and are then forgotten,
// so a singleton re-registers when it is created again.
void onProcessReset(std::function<void()> reset);
// Runs before every reset of onProcessReset, for teardown that calls into other singletons
// (scenes leaving the stage run game code that plays sounds and talks to the host).
void onProcessResetFirst(std::function<void()> teardown);
void resetProcessState();

// A reset registered at most once at a time, for state that many calls move away from its
// initial value (a setter, a cache's first entry): arm() registers it unless it is already
// waiting to run; once it has run, the next arm() registers it again. Lives as long as the
// state it resets (a static).
class ProcessResetOnce {
public:
    explicit ProcessResetOnce(std::function<void()> reset) : m_reset(std::move(reset)) {}
    ProcessResetOnce(const ProcessResetOnce&) = delete;
    ProcessResetOnce& operator=(const ProcessResetOnce&) = delete;

    void arm();

private:
    std::function<void()> m_reset;
    std::atomic<bool> m_armed{false};
};

} // namespace ve
