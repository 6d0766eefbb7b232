// The start, in its order, and the session rules of background and foreground.
#include "app/GameApplication.h"

#include <cstring>
#include <string>

#include "app/ConfigLanguageSetting.h"
#include "app/SessionTimer.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/NoneView.h"
#include "engine/scene/FontAtlasCache.h"
#include "scenes/Splash.h"
#include "sound/Common.h"
#include "wj/utils/WJUtils.h"


namespace {

constexpr const char* kTag = "WJUtils";

} // namespace

GameApplication::GameApplication() : m_sessionTimer(SessionTimer::create()) {}

GameApplication::~GameApplication() {
    if (ve::Director* director = ve::Director::peekInstance()) {
        if (m_moreGameListener) director->getEventDispatcher()->removeEventListener(m_moreGameListener);
        if (m_ownView && director->getView() == m_ownView.get()) director->setView(nullptr);
    }
}

ve::ContextAttributes GameApplication::requestContextAttributes() {
    ve::ContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

bool GameApplication::didFinishLaunching() {
    ve::Director* director = ve::Director::getInstance();
    // The desktop shell makes the window (titled kWindowTitle) before launching, because it
    // needs the context attributes first; without one, the game runs on a view that draws
    // nothing.
    if (!director->getView()) {
        m_ownView = std::make_unique<ve::NoneView>(ve::Size(kDesignWidth, kDesignHeight));
        director->setView(m_ownView.get());
    }
    // The renderer only knows the two-dimensional projection: there is nothing to select.
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, ve::ResolutionPolicy::NoBorder);
    const ve::Size visible = director->getVisibleSize();
    TO_SCALE_WIDTH = visible.width / kDesignWidth;
    TO_SCALE_HEIGHT = visible.height / kDesignHeight;

    chooseLanguage();

    if (WJUtils::getPlatformStoreName() == "Huawei_InTouch") WJUtils::setAdsDisabled(true);
    // The engine draws no frame-rate statistics, so only the frame interval is set.
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(Splash::createScene());
    // The game's identifier doubles as the package identifier the bridge starts with.
    WJUtils::start(Common::getGoogleSetting("THIS_APP_ID"));
    WJUtils::randomize();
    m_sessionTimer->sessionStart();
    Common::loadCommonEffect();
    WJUtils::setMoreGameEventCallbackEnabled();
    listenToMoreGameEvents();
    VE_LOGD(kTag, "%s: %s", "didFinishLaunching", "-- APP TARGET Google --");
    return true;
}

void GameApplication::chooseLanguage() {
    ConfigLanguageSetting* language = ConfigLanguageSetting::instance();
    if (language->getCurLanguage() == static_cast<int>(ve::LanguageType::Chinese))
        language->setCurLanguage(static_cast<int>(ve::LanguageType::English));
    const std::string folder = ConfigLanguageSetting::calcResourceFolder(language->getCurLanguage());
    if (!folder.empty()) ve::FileUtils::getInstance()->addSearchPath(folder, true);
    // DejaVu, the pack's and the system's font, has no Hangul.
    if (language->getCurLanguage() == static_cast<int>(ve::LanguageType::Korean))
        ve::FontAtlasCache::getInstance()->setFallbackFontFile(VELMORA_KOREAN_FONT);
}

void GameApplication::listenToMoreGameEvents() {
    ve::EventDispatcher* events = ve::Director::getInstance()->getEventDispatcher();
    if (m_moreGameListener) events->removeEventListener(m_moreGameListener);
    m_moreGameListener = events->addCustomEventListener(kMoreGameEvent, [](ve::EventCustom* event) {
        // Anyone may raise the event; only a text says what happened.
        const char* payload = static_cast<const char*>(event->getUserData());
        if (!payload) return;
        if (std::strcmp(payload, "show") == 0)
            Common::sound.play("Common:popup");
        else if (std::strcmp(payload, "close") == 0)
            Common::sound.play("Common:close");
        else if (std::strcmp(payload, "selected") == 0)
            Common::sound.play("Common:button");
    });
}

void GameApplication::didEnterBackground() {
    if (ve::FrameLoop* loop = ve::FrameLoop::getInstance()) loop->stopAnimation();
    WJUtils::pauseSound3x();
    m_backgroundTime = WJUtils::millisecond();
}

void GameApplication::willEnterForeground() {
    if (ve::FrameLoop* loop = ve::FrameLoop::getInstance()) loop->startAnimation();
    WJUtils::resumeSound();
    const int64_t elapsed = WJUtils::millisecond() - m_backgroundTime;
    if (elapsed > kSessionResumeMs - 1) {
        WJUtils::showChartboostOnAppResume(true, false, 1);
        m_sessionTimer->sessionResume();
        WJUtils::onAppResume(true);
        return;
    }
    VE_LOGD(kTag, "%s: %s %d", "willEnterForeground",
            "session resume less than:", static_cast<int>(kSessionResumeMs));
    WJUtils::onAppResume(false);
}
