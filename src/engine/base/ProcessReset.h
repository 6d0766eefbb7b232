// Process-wide objects (singletons, caches, registries) register how to return to their
// initial state. Tests call resetProcessState() between cases so nothing leaks from one
// test into the next; the game itself never calls it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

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
// state it resets (a static, or a member of the object whose state it is): destroyed before
// its reset ran, the reset is dropped.
class ProcessResetOnce {
public:
    explicit ProcessResetOnce(std::function<void()> reset);
    ~ProcessResetOnce();
    ProcessResetOnce(const ProcessResetOnce&) = delete;
    ProcessResetOnce& operator=(const ProcessResetOnce&) = delete;

    void arm();

private:
    struct State {
        std::function<void()> reset;
        std::atomic<bool> armed{false};
        std::atomic<bool> alive{true};
    };
    std::shared_ptr<State> m_state;
};

} // namespace ve
