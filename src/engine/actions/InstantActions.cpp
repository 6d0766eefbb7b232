/*
 * Changes a node in a single step: visibility, position, flip or removal, or a call to a function.
 * The create functions store the parameters, and perform() applies them to m_target, with the node
 * changes skipped when there is no target. Clones are built from the same parameters.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace ve {

Show* Show::create() { return created(new Show()); }
Show* Show::clone() const { return create(); }
// Reversing gives the opposite state, not the earlier one: a node that was already visible before
// Show is still hidden by the reverse.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::perform() {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() { return created(new Hide()); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::perform() {
    if (m_target) m_target->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->m_position = position;
    return created(action);
}
Place* Place::clone() const { return create(m_position); }
void Place::perform() {
    if (m_target) m_target->setPosition(m_position);
}

Call* Call::create(std::function<void()> fn) {
    auto* action = new Call();
    action->m_fn = std::move(fn);
    return created(action);
}
Call* Call::create(std::function<void(Node*)> fn) {
    auto* action = new Call();
    action->m_fnWithNode = std::move(fn);
    return created(action);
}
// Both functions are copied directly because each create overload fills only one of them.
Call* Call::clone() const {
    auto* action = new Call();
    action->m_fn = m_fn;
    action->m_fnWithNode = m_fnWithNode;
    return created(action);
}
void Call::perform() {
    // The empty function is skipped, since calling an empty std::function throws. The other form
    // receives m_target as it is, even when null.
    if (m_fn) m_fn();
    if (m_fnWithNode) m_fnWithNode(m_target);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->m_cleanup = cleanup;
    return created(action);
}
RemoveSelf* RemoveSelf::clone() const { return create(m_cleanup); }
void RemoveSelf::perform() {
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

FlipX* FlipX::create(bool flipped) {
    auto* action = new FlipX();
    action->m_flipped = flipped;
    return created(action);
}
FlipX* FlipX::clone() const { return create(m_flipped); }
// Sets the opposite fixed flip rather than toggling whatever the node has.
ActionInstant* FlipX::reverse() const { return create(!m_flipped); }
void FlipX::perform() {
    if (m_target) m_target->setFlippedX(m_flipped);
}

FlipY* FlipY::create(bool flipped) {
    auto* action = new FlipY();
    action->m_flipped = flipped;
    return created(action);
}
FlipY* FlipY::clone() const { return create(m_flipped); }
ActionInstant* FlipY::reverse() const { return create(!m_flipped); }
void FlipY::perform() {
    if (m_target) m_target->setFlippedY(m_flipped);
}

} // namespace ve
