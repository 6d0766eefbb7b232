/*
 * Gives a scroll list its vertical direction: the constructor sets the movement flags for y, and
 * the two overrides turn cell heights, the item space and the y scale into scroll offsets and page
 * ranges.
 */
#include "wj/scroll/WJVScrollLayer.h"

#include <algorithm>
#include <vector>

#include "wj/scroll/WJScrollMath.h"

WJVScrollLayer::WJVScrollLayer() {
    m_horizontalMove = false;
    m_verticalMove = true;
}

WJVScrollLayer* WJVScrollLayer::create() {
    auto* layer = new WJVScrollLayer();
    return ve::created(layer, layer->init());
}

float WJVScrollLayer::getItemScrollPosition(int index) {
    float s = 0;
    // An index past the end counts as the last item. With cells of 100, space 10 and scale 1,
    // index 1 sums to 220 before the cap.
    int end = std::min(index, getItemCount() - 1);
    for (int i = 0; i <= end; ++i)
        s += (m_items[static_cast<size_t>(i)]->getCellHeight() + m_itemSpace) * getScaleY();
    return std::min(s, getMaxPosition());
}

void WJVScrollLayer::getPageItems(float page, int& first, int& last, float& position) {
    std::vector<float> cells;
    cells.reserve(m_items.size());
    for (WJScrollItem* item : m_items) cells.push_back(item->getCellHeight());
    WJScrollMath::PageSpan span =
        WJScrollMath::pageSpan(cells, m_itemSpace, getScaleY(), m_scrollRect.size.height, page);
    first = span.first;
    last = span.last;
    position = span.before + m_firstPagePosition.y;
}
