/*
 * Repositions children before each visit so that they travel at their own ratio of the node's
 * movement. Children added with a ratio get an entry beside the ordinary child list; the visit
 * sums positions up the tree, compares the sum with the last one used and rewrites the children
 * only when it differs. The process-wide draw offset is part of that sum, so changing it also
 * moves them.
 */
#include "engine/scene/ParallaxNode.h"

#include <algorithm>

#include "engine/base/ProcessReset.h"

namespace ve {

namespace {
Vec2 g_drawOffset;
ProcessResetOnce g_drawOffsetReset([] { g_drawOffset = Vec2(); });
} // namespace

ParallaxNode* ParallaxNode::create() {
    auto* node = new ParallaxNode();
    return created(node, node->init());
}

void ParallaxNode::setDrawOffset(const Vec2& offset) {
    g_drawOffsetReset.arm();
    g_drawOffset = offset;
}

const Vec2& ParallaxNode::getDrawOffset() { return g_drawOffset; }

void ParallaxNode::addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset) {
    if (!child) return;
    m_entries.push_back({child, ratio, offset});
    Node::addChild(child, localZOrder);
    m_lastPosition = Vec2(-1e30f, -1e30f);   // place it at the next visit
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    // Entries hold bare pointers, so they go before the base class can release the child.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [child](const Entry& e) { return e.child == child; }),
                    m_entries.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    m_entries.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

Vec2 ParallaxNode::absolutePosition() const {
    Vec2 p = getPosition();
    // Only positions are added; the ancestors' scale and rotation play no part.
    for (const Node* n = getParent(); n; n = n->getParent()) p = p + n->getPosition();
    return p + g_drawOffset;
}

void ParallaxNode::updateChildPositions() {
    const Vec2 p = absolutePosition();
    if (p.x == m_lastPosition.x && p.y == m_lastPosition.y) return;
    // With p.x 100, ratio 0.5 and offset 10, the child is set to -40, which appears at 60 once the
    // node's own 100 is added.
    m_lastPosition = p;
    // The node itself moves by p; taking p back off and adding p × ratio leaves each
    // child moving at its own ratio.
    for (const Entry& e : m_entries)
        e.child->setPosition(Vec2(-p.x + p.x * e.ratio.x + e.offset.x, -p.y + p.y * e.ratio.y + e.offset.y));
}

void ParallaxNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    updateChildPositions();
    Node::visit(renderer, parentTransform, parentFlags);
}

} // namespace ve
