// Work handed to other threads whose results the main thread collects later (the texture
// loader, the layout preloader). Each such source says whether it has anything in progress.
// The deterministic mode waits until none has before each frame, so a result always arrives
// in the same frame however fast the machine's threads run, and a run is the same every time.
#pragma once

#include <functional>

namespace ve {

class BackgroundWork {
public:
    // True when the source has no job queued or running whose result is not yet ready for
    // the main thread. Called on the main thread; the source locks what it needs.
    using IdleCheck = std::function<bool()>;

    static int addSource(IdleCheck isIdle);
    static void removeSource(int id);
    static bool isIdle();
    // Waits (polling each millisecond) until every source is idle; false when `timeoutSeconds`
    // of wall time pass first.
    static bool waitUntilIdle(double timeoutSeconds);
};

} // namespace ve
