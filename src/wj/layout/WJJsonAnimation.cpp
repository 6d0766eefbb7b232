/*
 * Keeps pairs of node and action, and plays or stops them together. An index pairs the two
 * vectors, and stopping and the playing test find the actions by tag on their nodes.
 */
#include "wj/layout/WJJsonAnimation.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

WJJsonAnimation::~WJJsonAnimation() {
    for (ve::Action* action : m_actions) action->release();
    for (ve::Node* node : m_nodes) node->release();
}

void WJJsonAnimation::addNodeAction(ve::Node* node, ve::Action* action) {
    // A pair with a null half is dropped whole, which keeps both vectors the same length.
    if (!node || !action) return;
    node->retain();
    action->retain();
    m_nodes.push_back(node);
    m_actions.push_back(action);
}

void WJJsonAnimation::playAnimation(bool stopAll) {
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        ve::Node* node = m_nodes[i];
        ve::Action* action = m_actions[i];
        if (stopAll) {
            node->stopAllActions();
        } else {
            node->stopActionByTag(action->getTag());
        }
        // The same action object may still be running (two node entries with one tag on
        // one node); it must not be added twice.
        node->stopAction(action);
        node->runAction(action);
    }
}

void WJJsonAnimation::stopAnimation() {
    for (size_t i = 0; i < m_nodes.size(); ++i) m_nodes[i]->stopActionByTag(m_actions[i]->getTag());
}

bool WJJsonAnimation::isAnimationPlaying() const {
    // One action still running is enough; the answer is false only when no node has its tag
    // running.
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i]->getActionByTag(m_actions[i]->getTag())) return true;
    return false;
}
