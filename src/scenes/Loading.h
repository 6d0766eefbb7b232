// Loading: every scene change after the splash. gotoScene fades to a loading screen that
// takes every touch, frees what the old scene used, lets the preloader load the next scene's
// resources in the background, builds the next scene from the registry (PLoader) and fades
// to it. The loading screen stays at least 500 ms after its fade-in; a preload that stops
// reporting for ten one-second ticks is given up on, and the scene is built anyway.
//
// One transition at a time: a gotoScene while one runs is logged and ignored. The next scene
// is built at most once per loading screen, however its preload jobs report. A scene that
// cannot be built is never shown: the game goes to the welcome scene (1) instead.
#pragma once

#include <cstdint>

#include "wj/base/WJLayer.h"

namespace ve {
class EventListener;
class Scene;
} // namespace ve

class WJLayerJson;

class Loading : public WJLayer {
public:
    static constexpr const char* kPanelFile = "game/json/loading.json";
    static constexpr const char* kPanelAnimation = "aniLoading";
    static constexpr float kFadeSeconds = 0.8f;
    static constexpr float kReleaseDelaySeconds = 0.1f;
    static constexpr int64_t kMinimumShowMs = 500;
    static constexpr int kTimeoutActionTag = 1287;
    // Ticks (one a second) without a completion after which the preload is given up on.
    static constexpr int kTimeoutTicks = 10;

    // The number's registered create function; null when the number has no record or its
    // scene cannot be built.
    static ve::Layer* createNextSceneNode(int number, void* param);
    // That layer as the only child of a new scene; null when there is no layer.
    static ve::Scene* createNextScene(int number, void* param);
    static void gotoScene(int number, void* param);
    // True from a gotoScene that started until its loading screen is gone.
    static bool isInTransition();

    static Loading* create(int number, void* param);
    ~Loading() override;

    int getTargetNumber() const { return m_number; }
    // When the loading screen had faded in (0 before).
    int64_t getStartTime() const { return m_startTime; }
    // Preload jobs started and not completed, and ticks since the last completion.
    int getPendingJobCount() const { return m_pendingJobs; }
    int getTickCount() const { return m_ticks; }
    bool isNextSceneCreated() const { return m_nextSceneCreated; }
    WJLayerJson* getPanel() const { return m_panel; }

    void onEnterTransitionFinished() override;
    void onExit() override;

private:
    Loading() = default;
    bool initLoading(int number, void* param);

    void releaseResources();
    void loadNextSceneResources();
    void onJobCompleted();
    void onTimeoutTick();
    void createAndShow();
    void showNextScene(ve::Layer* layer);
    void removeListeners();

    int m_number = 0;
    void* m_param = nullptr;
    int64_t m_startTime = 0;
    int m_pendingJobs = 0;
    int m_ticks = 0;
    bool m_nextSceneCreated = false;
    ve::EventListener* m_startListener = nullptr;    // registered with the dispatcher
    ve::EventListener* m_completeListener = nullptr; // registered with the dispatcher
    WJLayerJson* m_panel = nullptr;                  // a child
};
