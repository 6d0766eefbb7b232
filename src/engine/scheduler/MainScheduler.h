// The scheduler of the main thread: the one the director ticks every frame, and the one
// everything that happens "later" on the main thread goes through (nodes, loads delivered by
// the texture cache, the audio engine's frame update, answers of the host). Made on first use
// from any layer, so nothing below the platform has to ask the director for it; a process
// reset drops it with everything scheduled on it.
#pragma once

namespace ve {

class Scheduler;

class MainScheduler {
public:
    static Scheduler* get();
    // The scheduler if one exists, without making one.
    static Scheduler* peek();
};

} // namespace ve
