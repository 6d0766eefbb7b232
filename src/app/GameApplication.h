// The application object of Velmora Dream: the engine calls it once launching has finished,
// whenever the game goes to the background and whenever it comes back. At start it fixes the
// screen geometry (1363 × 768 design points covering the screen), the language and its folder
// of localised resources, shows the splash, starts the bridge to the host and the host's
// session services, and preloads the interface sounds. After an absence of a minute or more
// the session services run again.
#pragma once

#include <cstdint>
#include <memory>

#include "app/SessionTimer.h"
#include "engine/base/Retained.h"
#include "engine/platform/Application.h"
#include "scenes/ScreenScale.h"

namespace ve {
class EventListener;
class View;
} // namespace ve

class GameApplication : public ve::Application {
public:
    static constexpr const char* kWindowTitle = "Orvix Game";
    static constexpr float kDesignWidth = 1363;
    static constexpr float kDesignHeight = 768;
    // An absence longer than this (at least a minute) starts a new session.
    static constexpr int64_t kSessionResumeMs = 60000;
    static constexpr const char* kMoreGameEvent = "kzMoreGameEvent";

    GameApplication();
    ~GameApplication() override;

    ve::ContextAttributes requestContextAttributes() override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

    SessionTimer* getSessionTimer() const { return m_sessionTimer.get(); }
    int64_t getBackgroundTime() const { return m_backgroundTime; }

private:
    void chooseLanguage();
    void listenToMoreGameEvents();

    int64_t m_backgroundTime = 0;
    ve::Retained<SessionTimer> m_sessionTimer;
    ve::EventListener* m_moreGameListener = nullptr; // registered with the dispatcher
    // Only when launching found no view (a test driving the application by itself).
    std::unique_ptr<ve::View> m_ownView;
};
