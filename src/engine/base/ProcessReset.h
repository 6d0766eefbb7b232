// Process-wide objects (singletons, caches, registries) register how to return to their
// initial state. Tests call resetProcessState() between cases so nothing leaks from one
// test into the next; the game itself never calls it.
#pragma once

#include <functional>

namespace ve {

// Registers a reset; resets run in reverse order of registration and are then forgotten,
// so a singleton re-registers when it is created again.
void onProcessReset(std::function<void()> reset);
void resetProcessState();

} // namespace ve
