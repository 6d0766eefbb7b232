/*
 * Six one-shot actions that share one shape: create stores the argument, perform applies it when
 * the sequence reaches the action. Show and hide work on the stored node, the z-order, enabled and
 * tag actions on m_target, and the sound action on neither.
 */
#include "wj/base/WJInstantActions.h"

#include "engine/scene/Node.h"
#include "wj/base/WJBase.h"
#include "wj/utils/WJUtils.h"

WJActionShow* WJActionShow::create(ve::Node* node) {
    auto* action = new WJActionShow();
    action->m_node = node;
    return ve::created(action);
}

// The check covers null alone: the caller must keep the node alive until this has run.
void WJActionShow::perform() {
    if (m_node) m_node->setVisible(true);
}

WJActionHide* WJActionHide::create(ve::Node* node) {
    auto* action = new WJActionHide();
    action->m_node = node;
    return ve::created(action);
}

void WJActionHide::perform() {
    if (m_node) m_node->setVisible(false);
}

WJActionSetZOrder* WJActionSetZOrder::create(int z) {
    auto* action = new WJActionSetZOrder();
    action->m_z = z;
    return ve::created(action);
}

// Under a parent built on WJProtectedNodeOwner the sign counts: -1 draws the node behind the
// parent's own picture, 0 in front of it and of the protected node.
void WJActionSetZOrder::perform() {
    if (m_target) m_target->setLocalZOrder(m_z);
}

WJActionSetEnabled* WJActionSetEnabled::create(bool enabled, bool recursive) {
    auto* action = new WJActionSetEnabled();
    action->m_enabled = enabled;
    action->m_recursive = recursive;
    return ve::created(action);
}

void WJActionSetEnabled::perform() {
    if (WJBase* base = WJBase::convertToWJBase(m_target)) base->setEnabled(m_enabled, m_recursive);
}

WJActionSetUserTag* WJActionSetUserTag::create(float tag) {
    auto* action = new WJActionSetUserTag();
    action->m_tag = tag;
    return ve::created(action);
}

void WJActionSetUserTag::perform() {
    if (WJBase* base = WJBase::convertToWJBase(m_target)) base->setUserTag(m_tag);
}

WJActionStopEffect* WJActionStopEffect::create(unsigned int id) {
    auto* action = new WJActionStopEffect();
    action->m_id = id;
    return ve::created(action);
}

void WJActionStopEffect::perform() {
    WJUtils::stopEffect(static_cast<int>(m_id));
}
