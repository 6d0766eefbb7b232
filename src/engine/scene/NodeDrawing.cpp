/*
 * Starts a node's visit from the renderer's current model-view, directly or inside a drawNow
 * callback, and does nothing when either pointer is null.
 */
#include "engine/scene/NodeDrawing.h"

#include "engine/renderer/Renderer.h"
#include "engine/scene/Node.h"

namespace ve {

void visitNode(Renderer* renderer, Node* node) {
    if (!renderer || !node) return;
    node->visit(renderer, renderer->getMatrix(MatrixStack::ModelView), 0);
}

void drawNodeNow(Renderer* renderer, Node* node) {
    if (!renderer || !node) return;
    renderer->drawNow([renderer, node] { visitNode(renderer, node); });
}

} // namespace ve
