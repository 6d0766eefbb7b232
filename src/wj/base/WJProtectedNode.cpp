/*
 * Ties a protected node to its owner by a bare parent pointer, and feeds it the owner's colour and
 * opacity.
 */
#include "wj/base/WJProtectedNode.h"

WJProtectedNode* WJProtectedNode::create(ve::Node* owner) {
    auto* node = new WJProtectedNode();
    node->init();
    node->m_parent = owner;
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
    node->followOwner(owner);
    return ve::created(node);
}

void WJProtectedNode::followOwner(ve::Node* owner) {
    if (!owner) return;
    // White and 255 are the neutral parent values: with the owner's cascade off, the node shows
    // its own colour and opacity unchanged.
    updateDisplayedColor(owner->isCascadeColorEnabled() ? owner->getDisplayedColor() : ve::Color3B::WHITE);
    updateDisplayedOpacity(owner->isCascadeOpacityEnabled() ? owner->getDisplayedOpacity() : 255);
}
