/*
 * Runs child actions inside a parent action, which passes them the target, starts them, drives
 * them and stops them. Sequence, Parallel and Repeat turn their own progress back into seconds and
 * work out from it what each child gets, while RepeatForever and Speed step their child with frame
 * time. A child may cause its parent to be stopped, which clears m_target, so the loops that drive
 * children test it before going on. Copies and reverses are built from those of the children, and
 * are null as soon as one child has none.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

namespace ve {

namespace {

// Keeps the order. The loops over m_actions rely on this and do not test for null.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> result;
    for (FiniteTimeAction* action : actions)
        if (action) result.push_back(action);
    return result;
}

void retainAll(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) action->retain();
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) action->release();
    actions.clear();
}

// Progress of an action of the given duration after `time` seconds of its own.
float progress(double time, double duration) {
    // A duration of 0 counts as complete, which also keeps it out of the division. Otherwise 0.5 s
    // out of 2 s gives 0.25, and a time before the start gives 0.
    if (duration <= 0 || time + ActionInterval::TIME_EPSILON >= duration) return 1.0f;
    return static_cast<float>(std::max(0.0, time / duration));
}

} // namespace

// --- Sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    sequence->m_actions = withoutNulls(actions);
    retainAll(sequence->m_actions);
    sequence->computeEnds();
    return created(sequence);
}

// Adds up the durations: lengths 1, 0 and 2 give the ends 1, 1 and 3 and a total of 3. An empty
// list gives a total of 0.
void Sequence::computeEnds() {
    m_ends.clear();
    double end = 0;
    for (FiniteTimeAction* action : m_actions) {
        end += action->getDuration();
        m_ends.push_back(end);
    }
    initWithDuration(static_cast<float>(end));
}

void Sequence::prepareRun() {
    if (m_prepared) return;
    // The children go first, since preparing may change their durations, from which the ends are
    // then added up again.
    for (FiniteTimeAction* action : m_actions) action->prepareRun();
    computeEnds();
    m_prepared = true;
}

Sequence::~Sequence() { releaseAll(m_actions); }

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : m_actions) {
        FiniteTimeAction* copy = action->clone();
        // Leaving here needs no clean-up, as the copies made so far are autoreleased.
        if (!copy) return nullptr;
        copies.push_back(copy);
    }
    return create(copies);
}

// Turns round both the order and each action: A, B becomes the reverse of B followed by the
// reverse of A.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    // Comes before the base start, so the duration is settled when the run begins. It does nothing
    // when a parent container has already prepared this sequence.
    prepareRun();
    m_prepared = false;   // the next run draws again
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Only the current action can be running: update() has stopped the earlier ones, and the later
    // ones have not started.
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

// With durations 1 and 2, t = 0.5 means 1.5 s. The first action gets update(1) and is stopped,
// then the second starts and gets (1.5 - 1) / 2 = 0.25 in the same call.
void Sequence::update(float t) {
    // Work in seconds so each action gets exactly the time that is its own, and an
    // action that ends hands the rest of the frame to the next one.
    double time = t >= 1.0f ? m_duration : static_cast<double>(t) * m_duration;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current];
        double start = m_ends[m_current] - action->getDuration();
        // At t = 1 every action left is finished, even if rounding puts its end slightly after the
        // total, which is stored as a float while the ends are doubles.
        bool reachesEnd = t >= 1.0f || time + TIME_EPSILON >= m_ends[m_current];
        // Reached when progress falls back before the current action's start, as easing can make
        // it do. Finished actions are not undone; the current one waits.
        if (!reachesEnd && time + TIME_EPSILON < start) return;
        if (!m_currentStarted) {
            action->startWithTarget(m_target);
            m_currentStarted = true;
        }
        if (!reachesEnd) {
            action->update(progress(time - start, action->getDuration()));
            return;
        }
        action->update(1.0f);
        action->stop();
        m_currentStarted = false;
        ++m_current;
        // An action may have stopped the whole sequence (removed its own target).
        if (!m_target) return;
    }
}

// --- Parallel ---

Parallel* Parallel::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* parallel = new Parallel();
    parallel->m_actions = withoutNulls(actions);
    retainAll(parallel->m_actions);
    float longest = 0;
    for (FiniteTimeAction* action : parallel->m_actions) longest = std::max(longest, action->getDuration());
    parallel->initWithDuration(longest);
    return created(parallel);
}

Parallel::~Parallel() { releaseAll(m_actions); }

Parallel* Parallel::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : m_actions) {
        FiniteTimeAction* copy = action->clone();
        if (!copy) return nullptr;
        copies.push_back(copy);
    }
    return create(copies);
}

Parallel* Parallel::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : m_actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

void Parallel::prepareRun() {
    if (m_prepared) return;
    float longest = 0;
    for (FiniteTimeAction* action : m_actions) {
        action->prepareRun();
        // The longest duration is sought again after each draw, because a different child may now
        // be the longest.
        longest = std::max(longest, action->getDuration());
    }
    initWithDuration(longest);
    m_prepared = true;
}

void Parallel::startWithTarget(Node* target) {
    prepareRun();
    m_prepared = false;
    ActionInterval::startWithTarget(target);
    // Sized and cleared before the children start, since update() and stop() read it by index.
    m_finished.assign(m_actions.size(), false);
    for (FiniteTimeAction* action : m_actions) action->startWithTarget(target);
}

void Parallel::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (!m_finished[i]) m_actions[i]->stop();
    // Marking all as finished keeps a later update() or stop() from reaching a child that has been
    // stopped.
    m_finished.assign(m_actions.size(), true);
    ActionInterval::stop();
}

// Each child's progress follows its own duration: with durations 1 and 3, t = 0.5 means 1.5 s, so
// the first gets 1 and is stopped while the second gets 0.5.
void Parallel::update(float t) {
    double time = t >= 1.0f ? m_duration : static_cast<double>(t) * m_duration;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i] || !m_target) continue;
        FiniteTimeAction* action = m_actions[i];
        float p = t >= 1.0f ? 1.0f : progress(time, action->getDuration());
        action->update(p);
        if (p < 1.0f) continue;
        m_finished[i] = true;
        action->stop();
    }
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) return nullptr;
    auto* repeat = new Repeat();
    repeat->m_inner = action;
    repeat->m_times = times;
    // Three rounds of 0.5 s last 1.5 s. Zero rounds last 0 s and never start the inner action.
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    return created(repeat);
}

Repeat::~Repeat() = default;

Repeat* Repeat::clone() const {
    FiniteTimeAction* copy = m_inner->clone();
    return copy ? create(copy, m_times) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = m_inner->reverse();
    return back ? create(back, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerRunning = false;
}

void Repeat::stop() {
    if (m_innerRunning) m_inner->stop();
    m_innerRunning = false;
    ActionInterval::stop();
}

// One call can finish several rounds: with three rounds of 0.5 s, t = 0.8 means 1.2 s, so two
// rounds are completed and the third gets 0.2 / 0.5 = 0.4.
void Repeat::update(float t) {
    double inner = m_inner->getDuration();
    double time = t >= 1.0f ? m_duration : static_cast<double>(t) * m_duration;
    while (m_completed < m_times && m_target) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(m_target);
            m_innerRunning = true;
        }
        double start = inner * m_completed;
        // At t = 1 the last round ends whatever the rounding; earlier rounds end by time alone.
        bool reachesEnd = (t >= 1.0f && m_completed + 1 == m_times) || time + TIME_EPSILON >= start + inner;
        if (!reachesEnd) {
            m_inner->update(progress(time - start, inner));
            return;
        }
        m_inner->update(1.0f);
        m_inner->stop();
        m_innerRunning = false;
        ++m_completed;
    }
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* repeat = new RepeatForever();
    repeat->m_inner = action;
    return created(repeat);
}

RepeatForever::~RepeatForever() = default;

RepeatForever* RepeatForever::clone() const {
    ActionInterval* copy = m_inner->clone();
    return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = m_inner->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    m_elapsed += dt;
    m_inner->step(dt);
    // Each finished round restarts at once with the time it overran, so rounds do not
    // drift; an inner action without duration runs once per frame.
    int guard = 0;
    // The limit of 1000 rounds per call keeps a very short inner action from holding up the frame
    // after a long dt.
    while (m_target && m_inner->isDone() && guard++ < 1000) {
        // Read before the restart, which sets the elapsed time back to 0 and may change the
        // duration. With duration 1, 0.9 s elapsed and a step of 0.3 s, the new round receives 0.2
        // s.
        double over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // Without a real overrun the new round has no time to use yet and waits for the next
        // frame.
        if (over <= TIME_EPSILON || m_inner->getDuration() <= 0) break;
        m_inner->step(static_cast<float>(over));
    }
}

// --- Speed ---

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) return nullptr;
    auto* result = new Speed();
    result->m_inner = action;
    result->m_speed = speed;
    return created(result);
}

Speed::~Speed() = default;

Speed* Speed::clone() const {
    ActionInterval* copy = m_inner->clone();
    return copy ? create(copy, m_speed) : nullptr;
}

// Only the inner action is reversed; the speed is passed on unchanged.
Speed* Speed::reverse() const {
    ActionInterval* back = m_inner->reverse();
    return back ? create(back, m_speed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::stop() {
    m_inner->stop();
    Action::stop();
}

// At speed 2 a frame of 0.1 s advances the inner action by 0.2 s; at speed 0 it stands still.
void Speed::step(float dt) { m_inner->step(dt * m_speed); }

// Speed keeps no time of its own, so it ends exactly when the inner action does.
bool Speed::isDone() const { return m_inner->isDone(); }

} // namespace ve
