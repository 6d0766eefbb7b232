// A scene change through a colour (black by default): over the first half of the
// duration the outgoing scene fades to the colour, over the second half the incoming
// scene fades in from it. Life cycle: the outgoing scene gets onExitTransitionStarted at
// the start and onExit (and its clean-up, for a replace) at the midpoint, where the
// incoming scene gets onEnter; onEnterTransitionFinished comes at the end, after which the
// director runs the incoming scene by itself. The director delivers no touches while a
// transition runs.
//
// The colour is drawn by an overlay, a colour layer over the whole scene. The scenes come
// from and go to the stage's scene stack (the director); without one there is no outgoing
// scene and the incoming one is handed to nobody at the end.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Retained.h"
#include "engine/scene/Scene.h"

namespace ve {

class FadeTransition : public Scene {
public:
    // Null without an incoming scene.
    static FadeTransition* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    ~FadeTransition() override;

    bool isTransition() const override { return true; }
    bool hasEnteredScene(const Scene* scene) const override { return scene == m_inScene && m_inEntered; }

    float getDuration() const { return m_duration; }
    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    // The overlay (its opacity is the strength of the colour).
    Node* getOverlay() const { return m_overlay; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Draws the scene currently shown, then the overlay.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void collectVisitOrder(std::vector<Node*>& out) override;

private:
    FadeTransition() = default;
    void midpoint();
    void finish();

    float m_duration = 0;
    Retained<Scene> m_inScene;
    Retained<Scene> m_outScene;
    Node* m_overlay = nullptr;   // a child
    bool m_cleanupOutScene = true;
    bool m_showingIn = false;
    bool m_inEntered = false;
};

} // namespace ve
