// WJProtectedNode: decoration a framework node draws with itself but does not count as a
// child (the stretched picture of an image view, a button's title). The owner draws it
// between its own picture and its non-negative children, and passes on its life-cycle
// calls, displayed colour and opacity. It knows the owner as its parent, so conversions
// to world space go through the owner, yet it is not in the owner's list of children.
#pragma once

#include "engine/scene/Node.h"

class WJProtectedNode : public ve::Node {
public:
    // Colour and opacity cascading on.
    static WJProtectedNode* create(ve::Node* owner);
    // The owner is going away.
    void detachOwner() { m_parent = nullptr; }
    // Called by the owner's visit with its model-view.
    void visitFromOwner(ve::Renderer* renderer, const ve::Mat4& ownerTransform, uint32_t flags) {
        visit(renderer, ownerTransform, flags);
    }
    // The owner's displayed values, as the owner's cascade switches pass them on.
    void followOwner(ve::Node* owner);

private:
    WJProtectedNode() = default;
};
