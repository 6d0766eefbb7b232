// A node whose children move at their own ratio of the node's movement (backgrounds that
// drift slower than the foreground). A child at ratio r and offset o sits where the
// node's position p, scaled by r, plus o puts it.
//
// The process-wide draw offset lets a screen capture move the whole scene without the
// parallax children drifting relative to everything else: it is added to the position
// every parallax node uses, and reset to zero after the capture.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace ve {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create();

    static void setDrawOffset(const Vec2& offset);
    static const Vec2& getDrawOffset();

    void addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset);
    // Children without a ratio move with the node like any child.
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // Places the children for the node's current position (visit does this too).
    void updateChildPositions();

private:
    struct Entry {
        Node* child;   // not retained: the children list keeps it
        Vec2 ratio;
        Vec2 offset;
    };

    ParallaxNode() = default;
    // The node's position summed up the tree, plus the draw offset.
    Vec2 absolutePosition() const;

    std::vector<Entry> m_entries;
    Vec2 m_lastPosition{-1e30f, -1e30f};
};

} // namespace ve
