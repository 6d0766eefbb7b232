/*
 * Shows itself, builds the next scene and then hands the screen over. Entering schedules the
 * build, the build either schedules the switch or makes it directly, and the switch replaces the
 * running scene and notifies the host. The built scene is kept in m_welcome between those steps.
 */
#include "scenes/Splash.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/GameNumber.h"
#include "scenes/Loading.h"
#include "wj/utils/WJUtils.h"

namespace {

constexpr const char* kBuildKey = "buildWelcomeScene";
constexpr const char* kShowKey = "showWelcomeScene";

} // namespace

ve::Scene* Splash::createScene() {
    ve::Scene* scene = ve::Scene::create();
    if (Splash* splash = Splash::create()) scene->addChild(splash);
    return scene;
}

Splash* Splash::create() {
    auto* splash = new Splash();
    return ve::created(splash, splash->init());
}

bool Splash::init() {
    if (!ve::Layer::init()) return false;
    // The minimum time counts from here, so time spent building the next scene is part of it.
    m_createdAt = WJUtils::millisecond();
    return true;
}

Splash::~Splash() = default;

void Splash::onEnterTransitionFinished() {
    ve::Layer::onEnterTransitionFinished();
    // The next frame: the splash is on screen before building the welcome scene holds it up.
    scheduleOnce([this](float) { buildWelcomeScene(); }, 0.0f, kBuildKey);
}

void Splash::buildWelcomeScene() {
    ve::Scene* welcome = Loading::createNextScene(GameNumberP001Welcome, nullptr);
    if (!welcome) {
        VE_LOGD("WJUtils", "%s: %s", "Splash", "no welcome scene to show; the splash stays");
        return;
    }
    m_welcome = welcome;
    // Created at 10000 and built by 11200, the splash has 10000 + 3000 - 11200 = 1800 ms left,
    // which is scheduled as 1.8 seconds.
    const int64_t remaining = m_createdAt + kMinimumShowMs - WJUtils::millisecond();
    if (remaining > 0)
        scheduleOnce([this](float) { showWelcomeScene(); }, static_cast<float>(remaining) / 1000.0f,
                     kShowKey);
    else
        showWelcomeScene();
}

void Splash::showWelcomeScene() {
    if (!m_welcome) return;
    ve::Director::getInstance()->replaceScene(m_welcome);
    WJUtils::callaction_void(kSplashFinishedAction, "");
    m_welcome = nullptr;
}
