/*
 * Gives actions their default life cycle: starting stores the target, stepping turns frame time
 * into progress for update(), and stopping clears the target. Intervals add up their time,
 * instants call perform() once. Starting resets both kinds, so an action object can run again.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace ve {

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() { m_target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = duration > 0 ? duration : 0.0f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_finalStepDone = false;
}

bool ActionInterval::isDone() const { return m_elapsed + TIME_EPSILON >= m_duration; }

void ActionInterval::step(float dt) {
    if (m_finalStepDone) return;
    m_elapsed += dt;
    if (isDone()) {
        // Set before update(1), so a step made from inside that update returns at once. With
        // duration 1 and steps of 0.4, the progress passed is 0.4, 0.8, then 1.
        m_finalStepDone = true;
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::max(0.0, m_elapsed / m_duration)));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) { update(1.0f); }

void ActionInstant::update(float) {
    if (m_done) return;
    m_done = true;
    perform();
}

} // namespace ve
