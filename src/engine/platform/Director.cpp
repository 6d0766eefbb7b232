/*
 * Requests for scenes, input and the end of the run are only recorded when they are made, and
 * mainLoop acts on them at fixed points of a frame. Every request that names a scene leaves it in
 * m_nextScene, which switchToNextScene turns into the running scene after the scheduler and the
 * input have had their turn. The resolution setters all lead to updateResolution, whose scale and
 * viewport serve both the drawing and the conversion of touch points. One director exists at a
 * time; the process reset deletes it, and the scene drawer outlives it.
 */
#include "engine/platform/Director.h"

#include <algorithm>
#include <utility>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/CachePurge.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/View.h"
#include "engine/renderer/FrameGeometry.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/MainScheduler.h"
#include "engine/scheduler/Scheduler.h"

namespace ve {

namespace {
constexpr const char* kTag = "Director";
Director* g_director = nullptr;

// A function-local static rather than a member, so deleting the director leaves the installed
// drawer in place for the next one.
Director::SceneDrawer& sceneDrawer() {
    static Director::SceneDrawer drawer;
    return drawer;
}
} // namespace

Director* Director::getInstance() {
    if (g_director) return g_director;
    g_director = new Director();
    // Scenes leave first, while every other singleton still answers them.
    onProcessResetFirst([] {
        // The later reset calls releaseScenes again; by then the scene pointers are null and the
        // lists empty, so the second call does nothing unless a scene was added in between.
        if (g_director) g_director->releaseScenes();
    });
    onProcessReset([] {
        Director* director = g_director;
        if (!director) return;
        director->releaseScenes();
        // Cleared before the delete, so peekInstance answers null while the director is being
        // destroyed.
        g_director = nullptr;
        delete director;
    });
    return g_director;
}

Director* Director::peekInstance() { return g_director; }

Director::Director() {
    // The stage's services exist before the director registers its reset, so they go after it.
    Stage::getActionManager();
    Stage::setSceneStack(this);
    Stage::setWinSize(m_winSize);
}

Director::~Director() {
    // Another scene stack may have been set since the constructor ran; that one is left in place.
    if (Stage::getSceneStack() == this) Stage::setSceneStack(nullptr);
}

Scheduler* Director::getScheduler() const { return MainScheduler::get(); }

ActionManager* Director::getActionManager() const { return Stage::getActionManager(); }

EventDispatcher* Director::getEventDispatcher() const { return Stage::getEventDispatcher(); }

// --- scenes ---

void Director::releaseScenes() {
    if (m_runningScene) {
        Scene* running = m_runningScene;
        if (running->isRunning()) {
            running->onExitTransitionStarted();
            running->onExit();
        }
        // Cleanup also reaches a scene that is not running, which skips only the exit calls.
        // m_runningScene holds its reference until these calls have returned.
        running->cleanup();
        m_runningScene = nullptr;
    }
    m_nextScene = nullptr;
    m_sceneStack.clear();
    m_input.clear();
    m_touches.clear();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (m_runningScene || !m_sceneStack.empty()) {
        VE_LOGW(kTag, "runWithScene with a scene already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (m_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    m_sendCleanupToScene = true;
    // Only the top entry changes, so the depth stays the same. Pushing A and replacing it with B
    // before the next switch leaves B on the stack and in m_nextScene, and A is never entered.
    m_sceneStack.replace(m_sceneStack.size() - 1, scene);
    m_nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    m_sendCleanupToScene = false;
    m_sceneStack.pushBack(scene);
    m_nextScene = scene;
}

void Director::popScene() {
    if (m_sceneStack.empty()) return;
    m_sceneStack.popBack();
    if (m_sceneStack.empty()) {
        // Popping the last scene leaves m_runningScene as it is; the scene gets its exit and
        // cleanup from releaseScenes in the next mainLoop call.
        end();
        return;
    }
    m_sendCleanupToScene = true;
    m_nextScene = m_sceneStack.back();
}

bool Director::isInTransition() const {
    return (m_runningScene && m_runningScene->isTransition()) || (m_nextScene && m_nextScene->isTransition());
}

void Director::switchToNextScene() {
    // Needs a non-null m_nextScene, which mainLoop checks. The scene is moved to a local first, so
    // a request made inside the exit or enter callbacks below is stored in m_nextScene and waits
    // for the next frame.
    Retained<Scene> next = std::move(m_nextScene);
    Scene* old = m_runningScene;
    bool oldIsTransition = old && old->isTransition();
    bool nextIsTransition = next->isTransition();
    bool alreadyEntered = false;
    if (old) {
        if (oldIsTransition) {
            // The transition has shown (and entered) its incoming scene; it goes now.
            alreadyEntered = old->hasEnteredScene(next);
            // A transition is cleaned up whatever m_sendCleanupToScene says, and gets no
            // onExitTransitionStarted.
            old->onExit();
            old->cleanup();
        } else if (!nextIsTransition) {
            old->onExitTransitionStarted();
            old->onExit();
            // After a push the flag is false and the old scene skips cleanup, since it is still on
            // the stack and will be entered again when the scene above is popped.
            if (m_sendCleanupToScene) old->cleanup();
        }
        // A transition takes over the scene it leaves and exits it itself.
    }
    m_runningScene = next; // lets the old scene go
    if (alreadyEntered) return;
    next->onEnter();
    // A transition that has just been entered has not finished, so it gets onEnter alone.
    if (!nextIsTransition) next->onEnterTransitionFinished();
}

void Director::end() { m_endRequested = true; }

void Director::mainLoop(float dt) {
    if (m_ended) return;
    if (m_endRequested) {
        releaseScenes();
        getScheduler()->unscheduleAll();
        getActionManager()->removeAllActions();
        m_ended = true;
        AutoreleasePool::getInstance()->clear();
        return;
    }
    // Callbacks that read getDeltaTime during a pause see 0, not the last frame's time.
    m_deltaTime = m_paused ? 0.0f : dt;
    if (!m_paused) getScheduler()->tick(dt);
    // Input comes after the tick and before the switch, so a scene asked for by a timer or a touch
    // handler is entered and drawn in this same frame. A transition requested during the tick
    // already holds back this frame's touches, because isInTransition looks at m_nextScene too.
    dispatchQueuedInput();
    if (m_nextScene) switchToNextScene();
    if (m_runningScene && sceneDrawer()) {
        sceneDrawer()(m_runningScene);
        if (m_view && m_view->canDraw()) m_view->swapBuffers();
    }
    AutoreleasePool::getInstance()->clear();
    ++m_totalFrames;
}

// --- resolution ---

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        VE_LOGE(kTag, "design resolution must be positive (%gx%g)", width, height);
        return;
    }
    m_designSize = Size(width, height);
    m_policy = policy;
    updateResolution();
}

void Director::setFrameSize(float width, float height) {
    m_frameSize = Size(width, height);
    updateResolution();
}

void Director::updateResolution() {
    Size frame = m_frameSize;
    Size design = m_designSize;
    // Without a design size the frame stands in for it, which gives a scale of 1.
    if (design.width <= 0 || design.height <= 0) design = frame;
    if (frame.width <= 0 || frame.height <= 0) {
        // Nothing to fit into yet: design points are pixels.
        m_scaleX = m_scaleY = 1.0f;
        m_winSize = m_visibleSize = design;
        m_visibleOrigin = Vec2::ZERO;
        m_viewport = Rect(0, 0, design.width, design.height);
        Stage::setWinSize(m_winSize);
        return;
    }
    float sx = frame.width / design.width;
    float sy = frame.height / design.height;
    switch (m_policy) {
    // Each axis keeps its own scale, so the design area fills the frame and may be stretched.
    case ResolutionPolicy::ExactFit: break;
    // For a 960x640 design in a 1920x1080 frame the scales are 2 and 1.6875. NoBorder takes 2 and
    // the height overflows; ShowAll takes 1.6875 and leaves bars at the sides.
    case ResolutionPolicy::NoBorder: sx = sy = std::max(sx, sy); break;
    case ResolutionPolicy::ShowAll: sx = sy = std::min(sx, sy); break;
    case ResolutionPolicy::FixedHeight:
        sx = sy;
        // With the same numbers the width becomes 1920 / 1.6875, about 1138 points, so the design
        // area fills the frame without bars.
        design.width = frame.width / sx;
        break;
    case ResolutionPolicy::FixedWidth:
        sy = sx;
        design.height = frame.height / sy;
        break;
    }
    m_scaleX = sx;
    m_scaleY = sy;
    m_winSize = design;
    float viewportW = design.width * sx;
    float viewportH = design.height * sy;
    // Centred in the frame. NoBorder in the example gives a 1920x1280 viewport at y = -100, and
    // its visible part is 960x540 points starting at (0, 50).
    m_viewport = Rect((frame.width - viewportW) / 2, (frame.height - viewportH) / 2, viewportW, viewportH);
    // On screen: the frame in design points, clipped to the design area.
    m_visibleSize = Size(std::min(design.width, frame.width / sx), std::min(design.height, frame.height / sy));
    m_visibleOrigin = Vec2((design.width - m_visibleSize.width) / 2, (design.height - m_visibleSize.height) / 2);
    Stage::setWinSize(m_winSize);
}

Vec2 Director::convertFramePointToDesign(const Vec2& pixel) const {
    float x = (pixel.x - m_viewport.origin.x) / m_scaleX;
    // Flips y before removing the viewport offset. In the NoBorder example a pixel at the bottom
    // edge, y = 1080, gives (0 + 100) / 2 = 50, the bottom of the visible area.
    float y = (m_frameSize.height - pixel.y - m_viewport.origin.y) / m_scaleY;
    return Vec2(x, y);
}

// --- view and drawing ---

void Director::setView(View* view) {
    m_view = view;
    // Removing the view keeps the last frame size and the resolution worked out from it.
    if (!view) return;
    Size size = view->getFrameSize();
    setFrameSize(size.width, size.height);
}

void Director::setSceneDrawer(SceneDrawer drawer) { sceneDrawer() = std::move(drawer); }

bool Director::hasSceneDrawer() const { return static_cast<bool>(sceneDrawer()); }

void Director::drawWithRenderer() {
    sceneDrawer() = [](Scene* scene) {
        // Looked up at each draw and not captured, since the drawer may outlive the director that
        // was there when it was installed.
        Director* director = Director::getInstance();
        Renderer* renderer = Renderer::getInstance();
        FrameGeometry frame{director->getFrameSize(), director->getViewportRect(), director->getWinSize()};
        renderer->drawFrame(frame, [scene, renderer] { scene->visit(renderer, Mat4::IDENTITY, 0); });
    };
}

// --- cached data ---

int Director::addPurgeHandler(std::function<void()> handler) { return CachePurge::add(std::move(handler)); }

void Director::removePurgeHandler(int id) { CachePurge::remove(id); }

void Director::purgeCachedData() { CachePurge::purge(); }

// --- input ---

void Director::queueTouches(TouchPhase phase, const std::vector<TouchInput>& touches) {
    if (touches.empty()) return;
    QueuedInput input;
    input.phase = phase;
    input.touches = touches;
    m_input.push_back(std::move(input));
}

void Director::queueKey(KeyCode key) {
    QueuedInput input;
    input.isKey = true;
    input.key = key;
    m_input.push_back(std::move(input));
}

void Director::dispatchQueuedInput() {
    std::vector<QueuedInput> pending;
    // Input queued by a handler lands in the emptied m_input and waits for the next frame, and the
    // loop walks a list that nothing else changes.
    pending.swap(m_input);
    for (const QueuedInput& input : pending) {
        if (input.isKey) {
            EventKeyboard down(input.key, true);
            getEventDispatcher()->dispatchEvent(&down);
            EventKeyboard up(input.key, false);
            getEventDispatcher()->dispatchEvent(&up);
            continue;
        }
        // Asked again for each batch: when a handler starts a transition, the batches after it are
        // no longer delivered.
        dispatchTouches(input.phase, input.touches, !isInTransition());
    }
}

// The touch table is kept up to date even when deliver is false, so a finger lifted during a
// transition does not stay counted as active.
void Director::dispatchTouches(TouchPhase phase, const std::vector<TouchInput>& inputs, bool deliver) {
    std::vector<Touch*> touches;
    for (const TouchInput& input : inputs) {
        auto it = m_touches.find(input.id);
        if (phase == TouchPhase::Began) {
            // A finger that begins again without having ended starts afresh.
            auto touch = std::make_unique<Touch>(input.id, Vec2(input.x, input.y));
            touches.push_back(touch.get());
            m_touches[input.id] = std::move(touch);
            continue;
        }
        if (it == m_touches.end()) continue; // never began: nothing to move or end
        it->second->setTouchInfo(input.id, Vec2(input.x, input.y));
        touches.push_back(it->second.get());
    }
    if (deliver && !touches.empty()) {
        EventTouch event(phase, touches);
        getEventDispatcher()->dispatchEvent(&event);
    }
    if (phase != TouchPhase::Ended && phase != TouchPhase::Cancelled) return;
    // Erased only after the dispatch, because the event holds plain pointers to touches owned by
    // m_touches.
    for (const TouchInput& input : inputs) m_touches.erase(input.id);
}

} // namespace ve
