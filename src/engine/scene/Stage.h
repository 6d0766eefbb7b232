// What nodes share with the loop that runs them: the action manager and the event
// dispatcher (made together on first use, the actions stepped by the main scheduler), the
// size of the window in design points (the director keeps it up to date) and the scene
// stack a transition hands its scene on to (the director). Nodes reach these here, so the
// scene layer needs nothing of the platform. A process reset drops them; nodes made after
// it get fresh ones.
#pragma once

#include "engine/base/Size.h"

namespace ve {

class ActionManager;
class EventDispatcher;
class SceneStack;

class Stage {
public:
    static ActionManager* getActionManager();
    static EventDispatcher* getEventDispatcher();
    // Without making them: null when there are none (before the first node asked, or
    // while a reset takes them down).
    static ActionManager* peekActionManager();
    static EventDispatcher* peekEventDispatcher();

    // (0, 0) until the director has a resolution.
    static Size getWinSize();
    static void setWinSize(const Size& size);

    // Null when no director runs scenes.
    static SceneStack* getSceneStack();
    static void setSceneStack(SceneStack* stack);
};

} // namespace ve
