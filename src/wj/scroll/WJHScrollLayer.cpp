/*
 * Sets up the scroll list for movement along x only and works out an item's scroll position from
 * the scaled widths before and including it.
 */
#include "wj/scroll/WJHScrollLayer.h"

#include <algorithm>

WJHScrollLayer::WJHScrollLayer() {
    m_horizontalMove = true;
    m_verticalMove = false;
}

WJHScrollLayer* WJHScrollLayer::create() {
    auto* layer = new WJHScrollLayer();
    return ve::created(layer, layer->init());
}

float WJHScrollLayer::getItemScrollPosition(int index) {
    float s = 0;
    // An index past the end counts as the last item.
    int end = std::min(index, getItemCount() - 1);
    for (int i = 0; i <= end; ++i)
        s += (m_items[static_cast<size_t>(i)]->getCellWidth() + m_itemSpace) * getScaleX();
    return -std::max(s, getMinPosition());
}
