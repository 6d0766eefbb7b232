#include "app/SessionTimer.h"

#include <string>

#include "config/CommonTemplate.h"
#include "engine/platform/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "wj/utils/WJUtils.h"

namespace {

std::string commonValue(const std::string& name) {
    CommonTemplate* row = CommonTemplate::Tem("Google:" + name);
    return row ? row->value : "";
}

} // namespace

SessionTimer* SessionTimer::create() {
    auto* timer = new SessionTimer();
    timer->autorelease();
    return timer;
}

SessionTimer::~SessionTimer() {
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
    const std::string appId = commonValue("THIS_APP_ID");
    WJUtils::updateMoreGameData("", true, appId.c_str());
    const std::string storeUrl = commonValue("THIS_APP_STORE_URL");
    WJUtils::checkRatingOnStartup(nullptr, "", storeUrl.c_str(), false);
}
