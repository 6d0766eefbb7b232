// The stack of scenes as a transition sees it: the scene on screen, whether the scene being
// left is cleaned up (replace, pop) or kept (push), and the call that hands the screen to
// the incoming scene. The director is the one the game runs; the stage holds it.
#pragma once

namespace ve {

class Scene;

class SceneStack {
public:
    virtual Scene* getRunningScene() const = 0;
    virtual bool isSendCleanupToScene() const = 0;
    virtual void replaceScene(Scene* scene) = 0;

protected:
    ~SceneStack() = default;
};

} // namespace ve
