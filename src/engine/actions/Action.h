// The base of all actions: something that changes a node over time. Actions are run by
// the action manager, which steps every running action once per frame.
//
// Timing rule (the game relies on it):
// - an action run in frame k takes its first step in frame k + 1;
// - an interval action of duration d accumulates the frame times it is stepped with and
//   finishes in the first frame at which that sum reaches d (allowing for float rounding);
//   that frame delivers its final update(1) exactly once, and the manager then stops and
//   drops it;
// - an instant action performs in its first step;
// - a Sequence hands the time left over by one action to the next in the same frame, so
//   Delay(d) followed by Call calls back in the first frame with at least d accumulated;
// - RepeatForever never finishes.
#pragma once

#include <cstdint>

#include "engine/base/RefCounted.h"

namespace ve {

class Node;

class Action : public RefCounted {
public:
    static constexpr int INVALID_TAG = -1;

    // A copy that has not started (autoreleased), or null when the action cannot be copied.
    virtual Action* clone() const = 0;
    // The opposite action (autoreleased), or null when the action has none.
    virtual Action* reverse() const = 0;

    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by dt seconds of frame time.
    virtual void step(float dt);
    // Applies progress t (0 at the start, 1 at the end; easing may leave [0, 1]).
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setOriginalTarget(Node* target) { m_originalTarget = target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    unsigned int getFlags() const { return m_flags; }
    void setFlags(unsigned int flags) { m_flags = flags; }

    // Tick of the scheduler in which the manager received the action (its first step
    // comes in a later tick).
    uint64_t getAddedInTick() const { return m_addedInTick; }
    void setAddedInTick(uint64_t tick) { m_addedInTick = tick; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = INVALID_TAG;
    unsigned int m_flags = 0;
    uint64_t m_addedInTick = 0;
};

// An action with a duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

    // Called before a run starts. An action whose length is drawn anew for every run (a
    // random wait) draws it here, and containers call it on their children before they
    // start, so a sequence's timing follows what its children will really take. It is
    // called at most once per run; startWithTarget prepares a run nobody prepared.
    virtual void prepareRun() {}

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float m_duration = 0.0f;
};

// An action spread over its duration: update(t) with t = elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    // Frame times that count as having reached a boundary when they miss it by rounding.
    static constexpr double TIME_EPSILON = 1e-6;

    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    double getElapsed() const { return m_elapsed; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    bool initWithDuration(float duration);

    double m_elapsed = 0.0;
    bool m_finalStepDone = false;
};

// An action that happens at once, in its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    // What the action does.
    virtual void perform() = 0;

    bool m_done = false;
};

} // namespace ve
