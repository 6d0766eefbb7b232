/*
 * Keeps one entry per target, holding its running actions and a pause flag, and steps them from
 * update(). Actions and targets are retained from addAction() until they are taken out. While
 * m_updating is set, a removed action leaves a null slot and waits in m_pendingRelease, and
 * emptied entries stay in place, so the loops in update() can go on while a step adds or removes
 * actions. compact() clears up once no update is running.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

namespace ve {

ActionManager::ActionManager(Scheduler* scheduler) : m_scheduler(scheduler) {}

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (Entry* entry : m_entries)
        if (entry->target == target) return entry;
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (Entry* entry : m_entries) {
        if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
            VE_LOGW("ActionManager", "an action can run only once at a time");
            return;
        }
    }
    Entry* entry = find(target);
    if (!entry) {
        entry = new Entry();
        entry->target = target;
        // The flag counts only for a new entry; a target that already has one keeps its present
        // pause state.
        entry->paused = paused;
        target->retain();
        m_entries.push_back(entry);
    }
    action->retain();
    action->setAddedInTick(m_scheduler ? m_scheduler->getTickIndex() : 0);
    entry->actions.push_back(action);
    // Started last, when the action is already retained and listed, so code run by the start can
    // find it or remove it.
    action->startWithTarget(target);
}

void ActionManager::detach(Entry* entry, size_t index) {
    Action* action = entry->actions[index];
    if (!action) return;
    // Erasing during an update would make its loop miss an action: with a, b, c and a removed at
    // index 0, b would move to 0 while the loop goes on to 1.
    if (m_updating) {
        entry->actions[index] = nullptr;
        m_pendingRelease.push_back(action);
        return;
    }
    entry->actions.erase(entry->actions.begin() + static_cast<long>(index));
    action->release();
}

void ActionManager::removeAllActions() {
    // Copy: stopping an action may run code that changes the list.
    std::vector<Node*> targets;
    for (Entry* entry : m_entries) targets.push_back(entry->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // Goes from the last action to the first, so erasing at i leaves the lower indexes unchanged.
    for (size_t i = entry->actions.size(); i-- > 0;) {
        if (i >= entry->actions.size()) continue;
        Action* action = entry->actions[i];
        if (!action) continue;
        // This extra reference keeps the action alive for stop(), as detach() may give up the last
        // other one.
        action->retain();
        detach(entry, i);
        action->stop();
        action->release();
    }
    compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry* entry : m_entries) {
        auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
        if (it == entry->actions.end()) continue;
        action->retain();
        detach(entry, static_cast<size_t>(it - entry->actions.begin()));
        action->stop();
        action->release();
        compact();
        return;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

// Each pass takes the found action out, even during an update, where its slot turns null and no
// longer matches, so the search moves on to the next one.
void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    while (Action* action = getActionByTag(tag, target)) removeAction(action);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (Entry* entry : m_entries) count += getNumberOfRunningActionsInTarget(entry->target);
    return count;
}

// The flag lives in the target's entry, so pausing a target without an entry does nothing and is
// not remembered for actions added later.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* entry = find(target);
    return entry && entry->paused;
}

// Targets that were paused before are left out, so handing the list to resumeTargets() does not
// wake them. The pointers are not retained; resuming only compares them with the entries.
std::vector<Node*> ActionManager::pauseAllRunningActions() {
    std::vector<Node*> paused;
    for (Entry* entry : m_entries) {
        if (entry->paused) continue;
        entry->paused = true;
        paused.push_back(entry->target);
    }
    return paused;
}

void ActionManager::resumeTargets(const std::vector<Node*>& targets) {
    for (Node* target : targets) resumeTarget(target);
}

void ActionManager::update(float dt) {
    const uint64_t tick = m_scheduler ? m_scheduler->getTickIndex() : 0;
    // The former value is put back at the end, so an update called from inside another does not
    // compact the lists the outer one is walking.
    bool wasUpdating = m_updating;
    m_updating = true;
    // Index loops: actions may run further actions (which wait for the next frame).
    for (size_t e = 0; e < m_entries.size(); ++e) {
        // This pointer stays valid when addAction() grows m_entries, as entries are allocated one
        // by one and deleted only in compact().
        Entry* entry = m_entries[e];
        if (entry->paused) continue;
        for (size_t i = 0; i < entry->actions.size(); ++i) {
            Action* action = entry->actions[i];
            // An action stamped 7 is passed over in tick 7 and first steps in tick 8. Without a
            // scheduler there is no such wait.
            if (!action || (m_scheduler && action->getAddedInTick() >= tick)) continue;
            // Keep the action alive while it steps: it may remove its own target.
            action->retain();
            action->step(dt);
            // The step may have removed this action, so its slot is checked again; a removed
            // action has already been stopped and must not be stopped twice.
            if (i < entry->actions.size() && entry->actions[i] == action && action->isDone()) {
                detach(entry, i);
                action->stop();
            }
            action->release();
            // A step can pause its own target, and the target's remaining actions then wait.
            if (entry->paused) break;
        }
    }
    m_updating = wasUpdating;
    if (!m_updating) compact();
}

void ActionManager::compact() {
    if (m_updating) return;
    std::vector<Action*> pending;
    // Taken over before anything is released, so a nested compact() finds the list empty and
    // releases nothing twice.
    pending.swap(m_pendingRelease);
    for (Entry* entry : m_entries)
        entry->actions.erase(std::remove(entry->actions.begin(), entry->actions.end(), nullptr),
                             entry->actions.end());
    std::vector<Entry*> empty;
    // The stable form keeps the order in which targets are stepped.
    auto keep = std::stable_partition(m_entries.begin(), m_entries.end(),
                                      [](Entry* entry) { return !entry->actions.empty(); });
    empty.assign(keep, m_entries.end());
    m_entries.erase(keep, m_entries.end());
    // Releases come after the lists are in order again, because dropping a last reference can run
    // a destructor that calls back into the manager.
    for (Action* action : pending) action->release();
    for (Entry* entry : empty) {
        Node* target = entry->target;
        delete entry;
        target->release();
    }
}

} // namespace ve
