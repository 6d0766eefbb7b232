// The scheduler target of the framework's own timers: delayed calls, the delivery of host
// answers and effect fades all run on the one instance WJUtils::s_timer, which lives for
// the whole process.
#pragma once

#include <functional>

#include "engine/base/RefCounted.h"

class WJUtilsTimer : public ve::RefCounted {
public:
    static WJUtilsTimer* create();

    // Creates WJUtils::s_timer if needed, then execute() on it.
    static void delayExecute(float seconds, std::function<void(float)> function);
    // Calls `function(elapsed)` once, `seconds` from now, on the engine's thread. Each call
    // has its own scheduler key: "_utilsTimer" and the count of delayed calls so far.
    void execute(float seconds, std::function<void(float)> function);

    // Delayed calls made so far in this process.
    static int s_delayCount;

private:
    WJUtilsTimer() = default;
};
