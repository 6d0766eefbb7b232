/*
 * Runs two scenes one after the other beneath an overlay whose opacity is driven by an action
 * sequence. create picks the outgoing scene and builds the overlay; onEnter starts the sequence,
 * whose callbacks run midpoint and then finish. The two scenes are held by reference but not added
 * as children, so visit and collectVisitOrder forward to whichever one m_showingIn selects before
 * handling the overlay as an ordinary child.
 */
#include "engine/scene/FadeTransition.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneStack.h"
#include "engine/scene/Stage.h"

namespace ve {

FadeTransition* FadeTransition::create(float duration, Scene* scene, const Color3B& color) {
    if (!scene) return nullptr;
    auto* transition = new FadeTransition();
    if (!transition->init()) return created(transition, false);
    transition->m_duration = duration > 0 ? duration : 0.0f;
    transition->m_inScene = scene;
    // The scene on screen when the change was asked for is the one to leave.
    SceneStack* scenes = Stage::getSceneStack();
    Scene* running = scenes ? scenes->getRunningScene() : nullptr;
    // Asking for the scene that is already running leaves m_outScene empty, so that scene is not
    // exited at the midpoint and the first half draws just the overlay.
    if (running && running != scene) transition->m_outScene = running;
    const Size& size = transition->getContentSize();
    Node* overlay = ColorLayer::create(Color4B(color, 255), size.width, size.height);
    if (!overlay) return created(transition, false);
    overlay->setOpacity(0);
    transition->m_overlay = overlay;
    transition->addChild(overlay);
    return created(transition);
}

FadeTransition::~FadeTransition() = default;

void FadeTransition::onEnter() {
    Scene::onEnter();
    SceneStack* scenes = Stage::getSceneStack();
    // Read once here, so that midpoint and onExit act on the same answer.
    m_cleanupOutScene = scenes && scenes->isSendCleanupToScene();
    m_showingIn = false;
    m_inEntered = false;
    if (m_outScene) m_outScene->onExitTransitionStarted();
    float half = m_duration / 2;
    // With a duration of 1 the overlay gains opacity for 0.5 s, midpoint swaps the scenes while it
    // is opaque, and it clears again over the other 0.5 s.
    m_overlay->runAction(Sequence::create(FadeIn::create(half), Call::create([this] { midpoint(); }),
                                          FadeOut::create(half), Call::create([this] { finish(); })));
}

void FadeTransition::midpoint() {
    if (m_outScene) {
        m_outScene->onExit();
        if (m_cleanupOutScene) m_outScene->cleanup();
    }
    // Set before onEnter so that drawing and visit order already pick the incoming scene, while
    // m_inEntered waits until its onEnter has returned.
    m_showingIn = true;
    m_inScene->onEnter();
    m_inEntered = true;
}

void FadeTransition::finish() {
    m_inScene->onEnterTransitionFinished();
    if (SceneStack* scenes = Stage::getSceneStack()) scenes->replaceScene(m_inScene);
}

void FadeTransition::onExit() {
    Scene::onExit();
    // Left before the midpoint (another scene change cut it short): the outgoing scene
    // still has to go, and the incoming one never came.
    if (!m_showingIn && m_outScene && m_outScene->isRunning()) {
        m_outScene->onExit();
        if (m_cleanupOutScene) m_outScene->cleanup();
    }
}

void FadeTransition::cleanup() {
    Scene::cleanup();
    m_outScene = nullptr;
}

void FadeTransition::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // The shown scene is not a child, so hiding the transition has to be checked here, before that
    // scene is drawn.
    if (!m_visible) return;
    Scene* shown = m_showingIn ? m_inScene : m_outScene;
    if (shown) shown->visit(renderer, parentTransform, parentFlags);
    Scene::visit(renderer, parentTransform, parentFlags);
}

void FadeTransition::collectVisitOrder(std::vector<Node*>& out) {
    Scene* shown = m_showingIn ? m_inScene : m_outScene;
    if (shown) shown->collectVisitOrder(out);
    Scene::collectVisitOrder(out);
}

} // namespace ve
