// The node classes whose visit and draw do nothing but queue world quads through
// Renderer::addWorldQuadCommand, so that a subtree of them may hand the renderer last frame's
// quads instead of being visited (see Node::visitChildren). Decided by the exact class: a
// subclass is not one of them, whatever it overrides, until it is audited and added here.
#pragma once

namespace ve {

class Node;

bool queuesOnlyWorldQuads(const Node& node);

} // namespace ve
