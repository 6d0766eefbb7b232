// The loading transition: fade out, release, preload, build, fade in.
#include "scenes/Loading.h"

#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/base/Retained.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/GameNumber.h"
#include "scenes/PLoader.h"
#include "sound/Common.h"
#include "ui/KZToolbar.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/layout/WJLayerJsonPreload.h"
#include "wj/skeleton/WJSkeletonDataCache.h"
#include "wj/utils/WJUtils.h"

namespace {

// The loading screen of the transition that runs; null between transitions.
Loading* s_current = nullptr;
// Armed by each initLoading. A reset drops the pointer, so isInTransition does not go on reporting
// a loading screen from before it.
ve::ProcessResetOnce g_reset([] { s_current = nullptr; });

void logLine(const char* routine, const std::string& message) {
    VE_LOGD("WJUtils", "%s: %s", routine, message.c_str());
}

} // namespace

// --- the registry's scenes ---

ve::Layer* Loading::createNextSceneNode(int number, void* param) {
    const PLoader* loader = PLoader::getLoader(number);
    if (!loader) return nullptr;
    return loader->getCreateSceneSelector()(param);
}

ve::Scene* Loading::createNextScene(int number, void* param) {
    ve::Layer* layer = createNextSceneNode(number, param);
    if (!layer) return nullptr;
    ve::Scene* scene = ve::Scene::create();
    scene->addChild(layer);
    return scene;
}

bool Loading::isInTransition() {
    return s_current != nullptr;
}

// --- the transition ---

void Loading::gotoScene(int number, void* param) {
    // Checked before anything is stopped, so an unknown number leaves the running scene with its
    // music, sounds and back key as they were.
    if (!PLoader::getLoader(number)) {
        logLine("gotoScene", "no scene is registered as " + std::to_string(number) + "; staying here");
        return;
    }
    // Callers fire this after short delays; a second call while the first fades would leave
    // the first loading screen behind with its listeners.
    if (s_current) {
        logLine("gotoScene", "a scene change is running; scene " + std::to_string(number) + " ignored");
        return;
    }
    WJUtils::stopBackgroundMusic();
    Common::sound.cancelAll();
    WJUtils::stopAllEffect();
    // Turned on again by showNextScene, or by createAndShow when not even scene 1 can be built.
    KZToolbar::setBackKeyEnabled(false);

    Loading* loading = Loading::create(number, param);
    if (!loading) return;
    ve::Scene* scene = ve::Scene::create();
    scene->addChild(loading);
    WJUtils::showScene(scene, kFadeSeconds);
}

Loading* Loading::create(int number, void* param) {
    auto* loading = new Loading();
    return ve::created(loading, loading->initLoading(number, param));
}

bool Loading::initLoading(int number, void* param) {
    if (!init()) return false;
    g_reset.arm();
    m_number = number;
    m_param = param;
    // From here on gotoScene turns further calls away. The destructor ends that, or createAndShow
    // earlier when it has no scene to show.
    s_current = this;

    // The loading screen takes every touch, so nothing beneath it reacts.
    const ve::Size window = ve::Director::getInstance()->getWinSize();
    setClickAble(true);
    noClickMoveEffect();
    setTouchSwallowsTouches(true);
    setCustomizeTouchRect(ve::Rect(0, 0, window.width, window.height), false);

    m_panel = WJLayerJson::create(kPanelFile);
    if (m_panel) {
        // With the anchor in the middle of the bottom edge, x = width / 2 centres the panel and y
        // = 0 rests it on the bottom of the window.
        m_panel->setIgnoreAnchorPointForPosition(false);
        m_panel->setAnchorPoint(ve::Vec2(0.5f, 0.0f));
        m_panel->setPosition(ve::Vec2(window.width / 2, 0));
        m_panel->playAnimation(kPanelAnimation, false, true, nullptr, nullptr);
        addChild(m_panel);
    } else {
        logLine("Loading", std::string("no loading panel: ") + kPanelFile);
    }
    return true;
}

Loading::~Loading() {
    removeListeners();
    // After a failed build the pointer is already null, and a later gotoScene may have put its own
    // screen there while this one fades out; that entry must survive this destructor.
    if (s_current == this) s_current = nullptr;
}

void Loading::onEnterTransitionFinished() {
    WJLayer::onEnterTransitionFinished();
    // The minimum display time is counted from here, so the fade to the loading screen is not part
    // of the 500 ms.
    m_startTime = WJUtils::millisecond();
    runActionDelay(kReleaseDelaySeconds, [this] {
        // The release has to come before the preload: run afterwards, the purge could drop what
        // was just loaded for the next scene.
        releaseResources();
        loadNextSceneResources();
        Common::loadCommonEffect();
    });
}

void Loading::onExit() {
    removeListeners();
    WJLayer::onExit();
}

void Loading::releaseResources() {
    WJSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    WJUtils::releaseLastScreenShot();
    ve::Director::getInstance()->purgeCachedData();
    Common::sound.clearAllExcept({});
}

void Loading::loadNextSceneResources() {
    const PLoader* loader = PLoader::getLoader(m_number);
    if (loader && loader->getAsyncLoadSceneSelector()) {
        m_pendingJobs = 0;
        ve::EventDispatcher* events = ve::Director::getInstance()->getEventDispatcher();
        // Both listeners are in place before the selector runs, so jobs that start or finish
        // inside that call are counted too.
        removeListeners();
        m_startListener = events->addCustomEventListener(WJLayerJsonPreload::START_NOTIFICATION,
                                                         [this](ve::EventCustom*) { ++m_pendingJobs; });
        m_completeListener = events->addCustomEventListener(WJLayerJsonPreload::COMPLETE_NOTIFICATION,
                                                            [this](ve::EventCustom*) { onJobCompleted(); });
        loader->getAsyncLoadSceneSelector()();
        // Waits only while tasks are left and no completion inside the selector has built the
        // scene already. In the other cases, as for a loader without a selector, control falls
        // through to createAndShow.
        if (!m_nextSceneCreated && WJLayerJsonPreload::getInstance()->getTaskCount() > 0) {
            m_ticks = 0;
            ve::Action* ticking = runActionRepeatForever(1.0f, [this] { onTimeoutTick(); });
            ticking->setTag(kTimeoutActionTag);
            return;
        }
    }
    createAndShow();
}

// Each completion restarts the timeout count, so a long preload goes on as long as jobs keep
// finishing. With two jobs started the count is 2: the first completion leaves 1 and waits, the
// second leaves 0 and builds the scene.
void Loading::onJobCompleted() {
    m_ticks = 0;
    // A completion of a job an earlier transition left behind can push the count below zero;
    // the scene is built once either way.
    if (--m_pendingJobs <= 0) createAndShow();
}

void Loading::onTimeoutTick() {
    // Ticks 1 to 9 return here; the tenth builds the scene with whatever has been loaded by then.
    if (++m_ticks < kTimeoutTicks) return;
    logLine("loadNextSceneResources", "loading error, wait async callback timeout.");
    createAndShow();
}

void Loading::createAndShow() {
    // The last completion, the timeout and loadNextSceneResources itself can all lead here; the
    // first one builds and the others return.
    if (m_nextSceneCreated) return;
    m_nextSceneCreated = true;
    stopActionByTag(kTimeoutActionTag);

    ve::Layer* layer = createNextSceneNode(m_number, m_param);
    // Scene 1 is not tried twice when it is the one that failed. The fallback gets null because
    // m_param was meant for the scene that was asked for.
    if (!layer && m_number != GameNumberP001Welcome) {
        logLine("createAndShow",
                "scene " + std::to_string(m_number) + " could not be built; going to scene 1");
        layer = createNextSceneNode(GameNumberP001Welcome, nullptr);
    }
    if (!layer) {
        logLine("createAndShow", "scene 1 could not be built; the loading screen stays");
        KZToolbar::setBackKeyEnabled(true);
        // The screen stays up, but a later gotoScene must not be refused because of it.
        if (s_current == this) s_current = nullptr;
        return;
    }
    // Kept until it is shown, or until the loading screen goes away without showing it.
    ve::Retained<ve::Layer> kept(layer);
    const int64_t elapsed = WJUtils::millisecond() - m_startTime;
    if (elapsed >= kMinimumShowMs) {
        showNextScene(kept);
        return;
    }
    // Waits out the rest of the minimum: with 180 ms elapsed, 320 ms are left and the delay is
    // 0.32 s.
    runActionDelay(static_cast<float>(kMinimumShowMs - elapsed) / 1000.0f,
                   [this, kept] { showNextScene(kept); });
}

void Loading::showNextScene(ve::Layer* layer) {
    KZToolbar::setBackKeyEnabled(true);
    ve::Scene* scene = ve::Scene::create();
    scene->addChild(layer);
    WJUtils::showScene(scene, kFadeSeconds);
}

// Runs from loadNextSceneResources, onExit and the destructor, so it has to bear repeated calls:
// each pointer is nulled once handled, and a null one is skipped.
void Loading::removeListeners() {
    ve::Director* director = ve::Director::peekInstance();
    for (ve::EventListener** listener : {&m_startListener, &m_completeListener}) {
        if (*listener && director) director->getEventDispatcher()->removeEventListener(*listener);
        *listener = nullptr;
    }
}
