/*
 * Makes a node of the stage's window size, placed by its bottom-left corner while the middle
 * anchor stays the pivot for scale and rotation.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Stage.h"

namespace ve {

Layer* Layer::create() {
    auto* layer = new Layer();
    return created(layer, layer->init());
}

Layer::Layer() {
    m_ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

bool Layer::init() {
    setContentSize(Stage::getWinSize());
    return true;
}

} // namespace ve
