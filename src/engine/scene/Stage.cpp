/*
 * Holds the services that nodes share in file-level pointers. The first request for the action
 * manager or the dispatcher goes through makeServices, which makes the two together and hooks the
 * actions into the main scheduler. The peek calls just read the pointers. Making the services or
 * setting the size or the stack also arms the reset, which puts the pointers and the size back to
 * their starting values.
 */
#include "engine/scene/Stage.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/ProcessReset.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scheduler/MainScheduler.h"
#include "engine/scheduler/Scheduler.h"

namespace ve {

namespace {
ActionManager* g_actionManager = nullptr;
EventDispatcher* g_eventDispatcher = nullptr;
Size g_winSize{0, 0};
SceneStack* g_sceneStack = nullptr;

ProcessResetOnce g_reset([] {
    // Taken away before they go: nodes released on the way look for them and must find
    // none. Actions go first, they hold nodes.
    ActionManager* actions = g_actionManager;
    EventDispatcher* dispatcher = g_eventDispatcher;
    g_actionManager = nullptr;
    g_eventDispatcher = nullptr;
    if (actions) {
        // The step holds a raw pointer to the manager, so it is unhooked before the delete.
        if (Scheduler* scheduler = MainScheduler::peek()) scheduler->setActionStep(nullptr);
        delete actions;
    }
    delete dispatcher;
    g_winSize = Size(0, 0);
    // Only forgotten, not deleted: the stack belongs to whoever set it.
    g_sceneStack = nullptr;
});

void makeServices() {
    // One test covers both pointers, as they are set and cleared together.
    if (g_actionManager) return;
    Scheduler* scheduler = MainScheduler::get();
    g_actionManager = new ActionManager(scheduler);
    g_eventDispatcher = new EventDispatcher();
    ActionManager* actions = g_actionManager;
    scheduler->setActionStep([actions](float dt) { actions->update(dt); });
    g_reset.arm();
}
} // namespace

ActionManager* Stage::getActionManager() {
    makeServices();
    return g_actionManager;
}

EventDispatcher* Stage::getEventDispatcher() {
    makeServices();
    return g_eventDispatcher;
}

ActionManager* Stage::peekActionManager() { return g_actionManager; }

EventDispatcher* Stage::peekEventDispatcher() { return g_eventDispatcher; }

Size Stage::getWinSize() { return g_winSize; }

void Stage::setWinSize(const Size& size) {
    g_winSize = size;
    g_reset.arm();
}

SceneStack* Stage::getSceneStack() { return g_sceneStack; }

void Stage::setSceneStack(SceneStack* stack) {
    g_sceneStack = stack;
    g_reset.arm();
}

} // namespace ve
