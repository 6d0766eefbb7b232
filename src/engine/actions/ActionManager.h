// Runs actions on their targets: steps every running action once per frame, in order of
// the targets' first action and then of running, stops and drops finished ones, and keeps
// per-target pause. The manager retains each target and action while it runs.
#pragma once

#include <cstddef>
#include <vector>

namespace ve {

class Action;
class Node;
class Scheduler;

class ActionManager {
public:
    // The scheduler's tick index tells which frame an action was added in.
    explicit ActionManager(Scheduler* scheduler);
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; running the same action object twice is refused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Pauses every target that is not paused yet and returns them (for resumeTargets).
    std::vector<Node*> pauseAllRunningActions();
    void resumeTargets(const std::vector<Node*>& targets);

    // One frame.
    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions; // null where removed during an update
        bool paused = false;
    };

    Entry* find(const Node* target) const;
    // Takes the action out; it is stopped by the caller when it was running.
    void detach(Entry* entry, size_t index);
    void compact();

    Scheduler* m_scheduler;
    std::vector<Entry*> m_entries;
    bool m_updating = false;
    std::vector<Action*> m_pendingRelease;
};

} // namespace ve
