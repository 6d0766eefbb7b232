// Actions made of actions: one after another (Sequence), together (Parallel), a number of
// times (Repeat), without end (RepeatForever), and at another speed (Speed). Null entries
// given to Sequence and Parallel are skipped.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Retained.h"

namespace ve {

// Runs its actions in order. m_ends tells which action a moment belongs to, and m_current only
// moves forward within a run, so a finished action is not run again when progress goes back.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // The cast to the common base lets actions of different types, and nullptr, stand in one list:
    // two actions with a nullptr between them make a sequence of two.
    template <typename... Actions> static Sequence* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    ~Sequence() override;

    Sequence* clone() const override;
    // Null when one of the actions has no reverse.
    Sequence* reverse() const override;
    void prepareRun() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

private:
    void computeEnds();

    std::vector<FiniteTimeAction*> m_actions; // retained
    std::vector<double> m_ends;               // end time of each action
    size_t m_current = 0;                     // first action not finished
    // True between the current action's start and its stop; stop() uses it to leave alone an
    // action that has not started.
    bool m_currentStarted = false;
    // Set by prepareRun() and cleared by startWithTarget(), so a run prepared early by a parent
    // container is not drawn a second time.
    bool m_prepared = false;
};

// Runs its actions side by side and lasts as long as the longest; shorter ones are finished and
// stopped earlier.
class Parallel : public ActionInterval {
public:
    static Parallel* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions> static Parallel* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    ~Parallel() override;

    Parallel* clone() const override;
    Parallel* reverse() const override;
    void prepareRun() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> m_actions; // retained
    // By index in m_actions: true once an action has had its final update or has been stopped.
    std::vector<bool> m_finished;
    bool m_prepared = false;
};

// Runs the inner action m_times in a row, starting the same object anew for each round. The total
// duration is worked out in create().
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return m_inner; }

private:
    Retained<FiniteTimeAction> m_inner;
    unsigned int m_times = 1;
    // Rounds finished in this run; the current round begins at this number times the inner
    // duration.
    unsigned int m_completed = 0;
    bool m_innerRunning = false;
};

// Drives the inner action through step() and not update(), as without an end there is no progress
// to work out.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Replaces the interval's test, which would report the end at once because create() leaves the
    // duration at 0.
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return m_inner; }

private:
    Retained<ActionInterval> m_inner;
};

// Runs the inner action with its frame times multiplied by the speed.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    ~Speed() override;

    Speed* clone() const override;
    Speed* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    // Takes effect from the next step(), even in the middle of a run, as the factor is applied to
    // each frame time.
    void setSpeed(float speed) { m_speed = speed; }
    float getSpeed() const { return m_speed; }
    ActionInterval* getInnerAction() const { return m_inner; }

private:
    Retained<ActionInterval> m_inner;
    float m_speed = 1.0f;
};

} // namespace ve
