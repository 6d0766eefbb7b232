// Drawing a node outside the frame's own visit (into a render texture, a capture, a debug
// draw's texts), through the renderer.
#pragma once

namespace ve {

class Node;
class Renderer;

// Visits a node with the model-view on top of the renderer's stack as its parent transform
// (so a node drawn into a render texture ignores its parents).
void visitNode(Renderer* renderer, Node* node);
// Visits a node into a queue of its own and draws that queue at once (Renderer::drawNow):
// a custom command can draw nodes at its own place in the order.
void drawNodeNow(Renderer* renderer, Node* node);

} // namespace ve
