// The director runs the game's frames: it ticks the main scheduler (which steps the stage's
// action manager), keeps the running scene and the scene stack, fits the design resolution
// into the frame (and tells the stage the window size), and turns queued input into events
// for the stage's dispatcher.
//
// mainLoop(dt), one frame:
//   1. if end() was called: the scenes exit and are released, and nothing runs any more;
//   2. the scheduler ticks by dt (update callbacks, timers, actions, queued functions),
//      unless the loop is paused;
//   3. queued touches and keys are dispatched (touches not while a transition runs);
//   4. a scene asked for with run/replace/push/pop becomes the running scene;
//   5. the scene drawer (drawWithRenderer() installs the renderer's) draws the running
//      scene, and the view shows the frame; without a drawer nothing is visited;
//   6. the autorelease pool is drained.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefList.h"
#include "engine/base/Retained.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"
#include "engine/platform/ResolutionPolicy.h"
#include "engine/scene/SceneStack.h"

namespace ve {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class View;

class Director final : public SceneStack {
public:
    using SceneDrawer = std::function<void(Scene*)>;

    static Director* getInstance();
    // The director if one exists, without making one.
    static Director* peekInstance();

    // The main scheduler and the stage's action manager and dispatcher.
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // --- scenes (the change happens in the next frame) ---
    void runWithScene(Scene* scene);
    // Replaces the top of the stack; the old scene is cleaned up.
    void replaceScene(Scene* scene) override;
    // Puts the scene above the current one, which exits but keeps its state.
    void pushScene(Scene* scene);
    // Back to the scene below; with none below, the director ends.
    void popScene();
    Scene* getRunningScene() const override { return m_runningScene; }
    // The scene that becomes the running one in the next frame, if any.
    Scene* getNextScene() const { return m_nextScene; }
    size_t getSceneStackSize() const { return m_sceneStack.size(); }
    // True while the scene being left is cleaned up when the change happens (replace,
    // pop), false when it stays on the stack (push).
    bool isSendCleanupToScene() const override { return m_sendCleanupToScene; }

    // Stops the frame loop at the next frame: scenes exit and the loop reports ended.
    void end();
    bool isEnded() const { return m_ended; }

    void mainLoop(float dt);
    // Frame time the shell should aim for (1/60 s by default).
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    // A paused loop keeps drawing and dispatching input but the scheduler stands still.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    float getDeltaTime() const { return m_deltaTime; }
    uint64_t getTotalFrames() const { return m_totalFrames; }

    // --- resolution ---
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // Pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return m_frameSize; }
    // The design size in points (the fixed-side policies adapt one side to the frame).
    Size getWinSize() const { return m_winSize; }
    // The part of the design area that is on screen.
    Vec2 getVisibleOrigin() const { return m_visibleOrigin; }
    Size getVisibleSize() const { return m_visibleSize; }
    // Where the design area lies in the frame, in pixels (may reach outside the frame).
    Rect getViewportRect() const { return m_viewport; }
    // Pixels per design point.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Frame pixels (origin top-left, y down) to design points (origin bottom-left).
    Vec2 convertFramePointToDesign(const Vec2& pixel) const;

    // --- the view and drawing ---
    // Not owned. Setting a view takes its frame size.
    void setView(View* view);
    View* getView() const { return m_view; }
    // Kept across director re-creation: the drawer belongs to the graphics context.
    void setSceneDrawer(SceneDrawer drawer);
    bool hasSceneDrawer() const;
    // Installs the drawer that draws the running scene through the renderer, in the frame
    // geometry of the director (views do it when their GL context is ready).
    static void drawWithRenderer();

    // --- cached data ---
    // Caches register what to release when memory is short or scenes change (the same
    // handlers as CachePurge's).
    int addPurgeHandler(std::function<void()> handler);
    void removePurgeHandler(int id);
    void purgeCachedData();

    // --- input from the shell (dispatched in the next frame) ---
    // Touches in design points.
    void queueTouches(TouchPhase phase, const std::vector<TouchInput>& touches);
    // A key going down and up again.
    void queueKey(KeyCode key);
    // Touches that have begun and not ended.
    size_t getActiveTouchCount() const { return m_touches.size(); }

private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void updateResolution();
    void switchToNextScene();
    void dispatchQueuedInput();
    void dispatchTouches(TouchPhase phase, const std::vector<TouchInput>& inputs, bool deliver);
    void releaseScenes();
    bool isInTransition() const;

    Retained<Scene> m_runningScene;
    Retained<Scene> m_nextScene;
    RefList<Scene> m_sceneStack;
    bool m_sendCleanupToScene = false;
    bool m_endRequested = false;
    bool m_ended = false;
    bool m_paused = false;
    double m_animationInterval = 1.0 / 60.0;
    float m_deltaTime = 0.0f;
    uint64_t m_totalFrames = 0;

    Size m_designSize{0, 0};
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
    Size m_frameSize{0, 0};
    Size m_winSize{0, 0};
    Vec2 m_visibleOrigin;
    Size m_visibleSize{0, 0};
    Rect m_viewport;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    View* m_view = nullptr;

    struct QueuedInput {
        bool isKey = false;
        KeyCode key = KeyCode::None;
        TouchPhase phase = TouchPhase::Began;
        std::vector<TouchInput> touches;
    };
    std::vector<QueuedInput> m_input;
    std::map<int, std::unique_ptr<Touch>> m_touches;
};

} // namespace ve
