/*
 * Runs the host's session calls from delayed scheduler callbacks instead of directly. Both entry
 * points queue a one-shot callback, and both callbacks go through updateSession(); the start
 * callback then adds the start-up interstitial, while the resume callback stops there. The queued
 * lambdas capture this as a bare pointer, so the destructor has to withdraw them before the object
 * goes.
 */
#include "app/SessionTimer.h"

#include <string>

#include "engine/platform/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "sound/Common.h"
#include "wj/utils/WJUtils.h"

SessionTimer* SessionTimer::create() {
    return ve::created(new SessionTimer());
}

SessionTimer::~SessionTimer() {
    // The director may already be gone at shutdown, hence peekInstance() and the null check rather
    // than getInstance().
    if (ve::Director* director = ve::Director::peekInstance())
        director->getScheduler()->unscheduleAllForTarget(this);
}

void SessionTimer::sessionStart() {
    ve::Director::getInstance()->getScheduler()->schedule([this](float dt) { onSessionStartTimer(dt); }, this,
                                                          0.0f, 0, kDelaySeconds, false,
                                                          "onSessionStartTimer");
}

void SessionTimer::sessionResume() {
    ve::Director::getInstance()->getScheduler()->schedule([this](float dt) { onSessionResumeTimer(dt); },
                                                          this, 0.0f, 0, kDelaySeconds, false,
                                                          "onSessionResumeTimer");
}

void SessionTimer::onSessionStartTimer(float) {
    updateSession();
    WJUtils::showChartboostOnAppStartup(true, true, true, 1);
}

void SessionTimer::onSessionResumeTimer(float) {
    updateSession();
}

void SessionTimer::updateSession() {
    const std::string appId = Common::getGoogleSetting("THIS_APP_ID");
    WJUtils::updateMoreGameData("", true, appId.c_str());
    const std::string storeUrl = Common::getGoogleSetting("THIS_APP_STORE_URL");
    WJUtils::checkRatingOnStartup(nullptr, "", storeUrl.c_str(), false);
}
