// The framework's timer object and delayed execution on the engine scheduler.
#include "wj/utils/WJUtilsTimer.h"

#include <string>

#include "engine/base/ProcessReset.h"
#include "engine/platform/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "wj/utils/WJUtils.h"

// Runs delayed calls on one shared timer object, which the engine scheduler knows as their target.
// Both static delayExecute functions end in execute() on the timer that getTimer() creates on
// first use. A process reset cancels what still waits, gives up the timer and restarts the count.
WJUtilsTimer* WJUtils::s_timer = nullptr;
int WJUtilsTimer::s_delayCount = 0;

WJUtilsTimer* WJUtilsTimer::create() {
    auto* timer = new WJUtilsTimer();
    return ve::created(timer);
}

WJUtilsTimer* WJUtils::getTimer() {
    if (s_timer) return s_timer;
    s_timer = WJUtilsTimer::create();
    s_timer->retain();
    ve::onProcessReset([] {
        // Timers still waiting would otherwise fire on a target that no longer exists.
        if (ve::Director* director = ve::Director::peekInstance())
            director->getScheduler()->unscheduleAllForTarget(s_timer);
        // Comes after the unscheduling, which needs the pointer to name its target.
        ve::releaseAndClear(s_timer);
        WJUtilsTimer::s_delayCount = 0;
    });
    return s_timer;
}

void WJUtilsTimer::delayExecute(float seconds, std::function<void(float)> function) {
    WJUtils::getTimer()->execute(seconds, std::move(function));
}

void WJUtilsTimer::execute(float seconds, std::function<void(float)> function) {
    // Counting up before the key is built makes the first key "_utilsTimer1"; a repeated key would
    // make two waiting calls indistinguishable on the shared target.
    ++s_delayCount;
    std::string key = "_utilsTimer" + std::to_string(s_delayCount);
    ve::Director::getInstance()->getScheduler()->schedule(std::move(function), this, 0.0f, 0, seconds, false,
                                                          key);
}

void WJUtils::delayExecute(float seconds, std::function<void(float)> function) {
    WJUtilsTimer::delayExecute(seconds, std::move(function));
}
