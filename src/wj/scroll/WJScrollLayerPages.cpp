// WJScrollLayer: pages, limits, geometry, animated list changes and decoration.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/ProcessReset.h"
#include "wj/scroll/WJScrollLayer.h"
#include "wj/scroll/WJScrollMath.h"
#include "wj/scroll/WJTrackBar.h"

namespace {

constexpr float kPageSeconds = 0.3f;

// The key of the next insertion or removal timer.
std::string nextScheduleKey(const char* prefix) {
    // The reset hook is registered only while the counter is 0, so before the first key and again
    // after a reset. Insertions and removals share the counter, so two changes in flight get
    // different timer keys even with the same prefix.
    if (WJScrollLayer::s_scheduleNo == 0) ve::onProcessReset([] { WJScrollLayer::s_scheduleNo = 0; });
    return prefix + std::to_string(++WJScrollLayer::s_scheduleNo);
}

} // namespace

// --- pages ---

void WJScrollLayer::getPageItems(float page, int& first, int& last, float& position) {
    // This version measures along x only: cell widths, x scale and window width. It is virtual, so
    // a list running along y needs its own.
    std::vector<float> cells;
    cells.reserve(m_items.size());
    for (WJScrollItem* item : m_items) cells.push_back(item->getCellWidth());
    WJScrollMath::PageSpan span =
        WJScrollMath::pageSpan(cells, m_itemSpace, getScaleX(), m_scrollRect.size.width, page);
    first = span.first;
    last = span.last;
    // Signed so that showPage can negate it for a horizontal target. With the first page at x = 20
    // and 300 points of items before the page, this gives 280, and the layer goes to -280, which
    // is 20 - 300.
    position = span.before - m_firstPagePosition.x;
}

float WJScrollLayer::getPageFromPosition(float position) {
    // Later pages lie at smaller x but larger y, hence the swapped subtraction. The result may be
    // fractional: first page at 0, window 400 and position -600 give page 1.5. Only the upper end
    // is capped, so a list pulled out before its start gives a negative page.
    float distance = isHScrollbox() ? m_firstPagePosition.x - position : position - m_firstPagePosition.y;
    return WJScrollMath::pageFromDistance(distance, windowAlong(), m_pageCount);
}

float WJScrollLayer::getCurrentPage() {
    // showPage stores the page before its move starts, so page mode already answers with the
    // target page during the animation, while free scrolling follows the live position.
    if (m_pageMode) return m_currentPage;
    return getPageFromPosition(along(getPosition()));
}

int WJScrollLayer::getCurrentPageFirstItem() {
    int first = -1;
    int last = -1;
    float position = 0;
    getPageItems(getCurrentPage(), first, last, position);
    return first;
}

void WJScrollLayer::showPage(float page, bool asyncLoad, bool animate) {
    // Animated lists stop at the ends, the others wrap around. With 3 pages, asking for page 3
    // gives 2 when animated and 0 when not; asking for -1 gives 0 or 2.
    if (m_pageCount <= 0) {
        page = 0; // an empty list (or a window of no length) has only the start
    } else if (page < 0) {
        page = m_pageScrollAni ? 0 : m_pageCount - 1;
    } else if (page >= m_pageCount) {
        page = m_pageScrollAni ? m_pageCount - 1 : 0;
    }
    m_currentPage = page;

    int first = -1;
    int last = -1;
    float p = 0;
    getPageItems(page, first, last, p);
    // Loading comes before the move so that the items sliding into the window are already visible.
    if (m_lazyLoad) lazyLoadPage(page, asyncLoad);

    ve::Vec2 target = withAlong(getPosition(), isHScrollbox() ? -p : p);
    // A jump first stops a running scroll, which would otherwise go on moving the layer away from
    // the target. No action runs to its end here, so the stop is reported directly.
    if (!m_pageScrollAni || !animate) {
        stopActionByTag(kScrollActionTag);
        setPosition(target);
        doEventScrollStoped(this);
    } else {
        runScroll(ve::Sequence::create(ve::EaseSineOut::create(ve::MoveTo::create(kPageSeconds, target)),
                                       ve::Call::create([this] { onScrollActionEndCallback(); })));
    }

    // The change is reported as soon as an animated turn starts, not when it lands. After a jump
    // it follows the stop report. Showing the same page again reports nothing, and m_lastPage
    // still holds the old page while the callback runs.
    if (m_currentPage != m_lastPage) {
        if (m_trackBar) m_trackBar->setSelectIndex(static_cast<int>(m_currentPage));
        if (m_onPageChange)
            m_onPageChange(this, static_cast<int>(m_currentPage), static_cast<int>(m_lastPage));
    }
    m_lastPage = m_currentPage;
    // Any page shown counts as the first load, so a later loadFirstPageOnce does nothing.
    m_firstPageLoaded = true;
}

void WJScrollLayer::showLast(bool asyncLoad, bool animate) {
    if (m_pageMode) {
        showPage(m_pageCount - 1, asyncLoad, animate);
        return;
    }
    // In free scrolling the end of the list is the smallest x or the largest y. The layer is put
    // there at once and then settled; asyncLoad and animate matter only in page mode.
    setPosition(withAlong(getPosition(), isHScrollbox() ? getMinPosition() : getMaxPosition()));
    updateScrollPosition(0, 0);
}

void WJScrollLayer::loadFirstPageOnce(bool asyncLoad, bool animate) {
    if (!m_firstPageLoaded) showPage(m_currentPage, asyncLoad, animate);
}

void WJScrollLayer::showPageAndHideOther(float page) {
    showPage(page, m_lazyLoad, false);
    int first = -1;
    int last = -1;
    float position = 0;
    // Asks for m_currentPage rather than the argument, since showPage may have clamped or wrapped
    // it. Hiding has to come after showPage, because lazy loading makes the neighbouring pages
    // visible.
    getPageItems(m_currentPage, first, last, position);
    for (int i = 0; i < getItemCount(); ++i) {
        if (i < first || i > last) m_items[static_cast<size_t>(i)]->getContentNode()->setVisible(false);
    }
}

void WJScrollLayer::lazyLoadPage(float page, bool async) {
    // Whole pages: the page a position lies in, never before the first.
    int whole = std::max(0, static_cast<int>(page));
    // The range runs from the first item of the previous page to the last item of the next one, so
    // a turn either way finds its pictures ready. For page 2 of 5 (counting from 0) that is pages
    // 1 to 3. Items outside it are hidden, not unloaded.
    int lastPage = std::max(0, static_cast<int>(m_pageCount) - 1);
    int first = -1;
    int last = -1;
    float position = 0;
    getPageItems(static_cast<float>(whole > 0 ? whole - 1 : whole), first, last, position);
    // Must be read before the second getPageItems call overwrites first. When no item qualifies,
    // -1 becomes 0.
    int from = std::max(0, first);
    getPageItems(static_cast<float>(whole < lastPage ? whole + 1 : whole), first, last, position);
    int to = last;
    for (int i = 0; i < getItemCount(); ++i) {
        WJScrollItem* item = m_items[static_cast<size_t>(i)];
        if (i >= from && i <= to) {
            item->getContentBase()->loadSpriteTexture(async);
            item->getContentNode()->setVisible(true);
        } else {
            item->getContentNode()->setVisible(false);
        }
    }
}

// --- limits ---

float WJScrollLayer::getMinPosition() const {
    if (isHScrollbox()) {
        float x = m_firstPagePosition.x;
        // Content 1000, window 400, first page at 0 and last space 20 give min(0, -600) - 20 =
        // -620. Content shorter than the window would give a positive value, so min keeps the list
        // at its start.
        return std::min(x, x - (m_contentWidth - m_scrollRect.size.width)) - m_lastSpace;
    }
    // A vertical list moves up to show later items, so its start is the lowest position and its
    // end the highest, the reverse of a horizontal list.
    return m_firstPagePosition.y - m_firstSpace;
}

float WJScrollLayer::getMaxPosition() const {
    if (isHScrollbox()) return m_firstPagePosition.x + m_firstSpace;
    float y = m_firstPagePosition.y;
    return std::max(y, y + (m_contentHeight - m_scrollRect.size.height)) + m_lastSpace;
}

ve::Vec2 WJScrollLayer::getLastPagePosition() const {
    if (isHScrollbox()) return ve::Vec2(getMinPosition(), getPositionY());
    return ve::Vec2(getPositionX(), getMaxPosition());
}

void WJScrollLayer::setLimitScroll(bool limit, float before, float after) {
    m_limitScroll = limit;
    if (!limit) {
        setMoveAbleRect(ve::Rect::ZERO);
        return;
    }
    // The rectangle is a snapshot of the limits at this moment, so set content length and end
    // spaces first. Across the axis it is left very wide, so that only the scroll direction is
    // limited.
    float lo = getMinPosition();
    float span = getMaxPosition() - lo + before + after;
    if (isHScrollbox()) {
        setMoveAbleRect(ve::Rect(lo - before, -10000, span, 20000));
    } else {
        setMoveAbleRect(ve::Rect(-10000, lo - before, 20000, span));
    }
}

// --- geometry ---

void WJScrollLayer::setScrollRect(const ve::Rect& rect) {
    m_scrollRect = rect;
    setClipArea(rect, isClipAreaEnabled());
    // The touch area follows the window, replacing a separate touch rectangle given earlier.
    // Settling comes last because the limits depend on the new window size.
    m_touchRect = rect;
    setCustomizeTouchRect(m_touchRect, true);
    updateScrollPosition(0, 0);
}

void WJScrollLayer::resetScrollRectWithBoundingBox() {
    // Set before the window, because setScrollRect settles the list against limits measured from
    // this position.
    m_firstPagePosition = getPosition();
    setScrollRect(getBoundingBox());
}

void WJScrollLayer::setScrollFirstLastSpace(float first, float last) {
    m_firstSpace = first;
    m_lastSpace = last;
    updateScrollPosition(0, 0);
}

void WJScrollLayer::setScrollContentLength(float length) {
    setContentAlong(length);
}

void WJScrollLayer::refreshScrollContent() {
    float length = 0;
    // Each item brings one space, the last one included: three cells of 100 with space 10 at scale
    // 1 make 330. WJScrollMath::pageSpan steps in the same way.
    for (WJScrollItem* item : m_items) length += (m_itemSpace + cellAlong(item)) * scaleAlong();
    setContentAlong(length);
    // A paused list keeps its position even if the new length puts it outside the limits.
    if (!m_scrollPaused) updateScrollPosition(0, 0);
}

// --- list changes ---

ve::Vec2 WJScrollLayer::insertItem(int index, WJScrollItem* item, float duration,
                                   const LayerCallback& callback, float delay) {
    if (!item || !item->getContentNode()) return ve::Vec2::ZERO;
    index = std::max(0, std::min(index, getItemCount()));
    // The item counts in the list at once, but its node joins the layer only when the timer below
    // fires. Until then m_pendingInserts keeps the node alive, as it may have no parent.
    m_items.insert(static_cast<size_t>(index), item);
    ve::Node* node = item->getContentNode();
    m_pendingInserts.pushBack(node);

    const bool horizontal = isHScrollbox();
    // Lists built from sub nodes place items in the layer's own box, others from the window's
    // origin. Vertical lists start at the top edge and grow downwards.
    ve::Vec2 origin = horizontal
                          ? ve::Vec2(m_builtFromSubNodes ? 0 : m_scrollRect.origin.x, 0)
                          : ve::Vec2(0, m_builtFromSubNodes ? m_contentSize.height : m_scrollRect.getMaxY());
    float sumWidth = 0;
    float sumHeight = 0;
    for (int i = 0; i < index; ++i) {
        sumWidth += m_items[static_cast<size_t>(i)]->getCellWidth();
        sumHeight += m_items[static_cast<size_t>(i)]->getCellHeight();
    }
    ve::Size scaled = item->getContentBase()->getContentScaleSize();
    const float cw = item->getCellWidth();
    const float ch = item->getCellHeight();
    ve::Vec2 target;
    // The first item sits flush with the start, the last flush with the end of its cell, and one
    // in between is centred. With origin 0, cells of 100 and a picture 80 wide, index 0 lands at
    // 40, index 1 of several at 150, and a third item added at the end at 260.
    if (index == 0) {
        target = ve::Vec2(origin.x + scaled.width / 2, origin.y - scaled.height / 2);
    } else if (index == getItemCount() - 1) {
        target = ve::Vec2(origin.x + sumWidth + cw - scaled.width / 2,
                          origin.y - sumHeight - ch + scaled.height / 2);
    } else {
        target = ve::Vec2(origin.x + sumWidth + cw / 2, origin.y - sumHeight - ch / 2);
    }
    target = horizontal ? ve::Vec2(target.x, node->getPositionY()) : ve::Vec2(node->getPositionX(), target.y);
    node->setTag(index);

    const ve::Vec2 shift = horizontal ? ve::Vec2(cw, 0) : ve::Vec2(0, -ch);
    for (int i = index + 1; i < getItemCount(); ++i) {
        WJScrollItem* later = m_items[static_cast<size_t>(i)];
        ve::Node* laterNode = later->getContentNode();
        WJBase* laterBase = later->getContentBase();
        // Tags follow the item's index, so each later node moves up by one along with its place in
        // the list.
        laterNode->setTag(laterNode->getTag() + 1);
        laterNode->runAction(
            ve::Sequence::create(ve::Delay::create(delay), ve::MoveBy::create(duration, shift),
                                 ve::Call::create([laterBase] { laterBase->saveCurrentPosition(); })));
    }

    WJBase* base = item->getContentBase();
    // Fires when the neighbours have finished sliding. The node is added to the layer before it
    // leaves m_pendingInserts, so it is held throughout, and the callback comes last so that it
    // sees the new content length.
    scheduleOnce(
        [this, node, base, target, callback](float) {
            if (node->getParent() != this) {
                if (node->getParent()) node->removeFromParentAndCleanup(false);
                addChild(node);
            }
            node->setPosition(target);
            base->saveCurrentPosition();
            m_pendingInserts.erase(static_cast<size_t>(m_pendingInserts.getIndex(node)));
            refreshScrollContent();
            if (callback) callback(this);
        },
        delay + duration, nextScheduleKey("scrollInsertItemKey"));
    return target;
}

ve::Vec2 WJScrollLayer::addItem(WJScrollItem* item, float duration, const LayerCallback& callback,
                                float delay) {
    return insertItem(getItemCount(), item, duration, callback, delay);
}

void WJScrollLayer::removeItem(int index, float duration, bool removeNode, const LayerCallback& callback) {
    if (index < 0 || index >= getItemCount()) return;
    WJScrollItem* item = m_items[static_cast<size_t>(index)];
    const ve::Vec2 shift =
        isHScrollbox() ? ve::Vec2(-item->getCellWidth(), 0) : ve::Vec2(0, item->getCellHeight());
    for (int i = index + 1; i < getItemCount(); ++i) {
        WJScrollItem* later = m_items[static_cast<size_t>(i)];
        ve::Node* laterNode = later->getContentNode();
        WJBase* laterBase = later->getContentBase();
        laterNode->setTag(laterNode->getTag() - 1);
        laterNode->runAction(
            ve::Sequence::create(ve::MoveBy::create(duration, shift),
                                 ve::Call::create([laterBase] { laterBase->saveCurrentPosition(); })));
    }
    // The node goes before the erase, since the list may hold the last reference to the item. With
    // removeNode false the node stays in the layer and only leaves the list.
    if (removeNode) item->getContentNode()->removeFromParentAndCleanup(true);
    m_items.erase(static_cast<size_t>(index));

    // The item count drops at once, but the length is refreshed and the list settled only after
    // the slide, so the two movements do not mix.
    scheduleOnce(
        [this, callback](float) {
            refreshScrollContent();
            if (callback) callback(this);
        },
        duration, nextScheduleKey("scrollRemoveItemKey"));
}

void WJScrollLayer::removeItem(WJScrollItem* item, float duration, bool removeNode,
                               const LayerCallback& callback) {
    long index = item ? m_items.getIndex(item) : -1;
    if (index < 0) return;
    removeItem(static_cast<int>(index), duration, removeNode, callback);
}

void WJScrollLayer::removeItem(ve::Node* node, float duration, bool removeNode,
                               const LayerCallback& callback) {
    WJScrollItem* item = getItem(node);
    if (!item) return;
    removeItem(item, duration, removeNode, callback);
}

// --- decoration ---

void WJScrollLayer::setBackground(WJBase* base, float x, float y) {
    // The background it already has stays: taking it down first would free it.
    if (base && base == m_background) return;
    if (m_background) {
        ve::Node* old = m_background->nodeInstance();
        old->removeFromParentAndCleanup(true);
        // Balances the retain made below when this background was set. It comes last, so the node
        // outlives its removal from the layer.
        old->release();
        m_background = nullptr;
    }
    if (!base) return;
    m_background = base;
    ve::Node* node = base->nodeInstance();
    node->retain();
    node->setPosition(x, y);
    addChild(node, -1000);
}

void WJScrollLayer::lockLayerJsonBackground() {
    if (!hasProtectedNode()) return;
    m_backgroundLocked = true;
    // Forgetting the last transform makes the next update place the pictures even if the layer has
    // not moved.
    m_worldTransformKnown = false;
    scheduleUpdate();
}

void WJScrollLayer::update(float dt) {
    WJLayer::update(dt);
    if (!m_backgroundLocked || !hasProtectedNode()) return;
    ve::Mat4 world = getNodeToWorldTransform();
    if (m_worldTransformKnown && world == m_lastWorldTransform) return;
    m_lastWorldTransform = world;
    m_worldTransformKnown = true;
    ve::Vec2 centre(m_scrollRect.getMidX(), m_scrollRect.getMidY());
    // The window's centre is fixed in the parent's space, so converting it into the layer's space
    // cancels the scroll. With the centre at x = 200 and an unscaled layer whose origin is at
    // -100, the pictures go to 300 and appear not to move.
    ve::Vec2 inWorld = m_parent ? m_parent->convertToWorldSpace(centre) : centre;
    ve::Vec2 inLayer = convertToNodeSpace(inWorld);
    for (ve::Node* child : getProtectedNode()->getChildren()) {
        if (child->getTag() == kLayoutBackgroundTag) child->setPosition(inLayer);
    }
}

void WJScrollLayer::setPageChangedTrackbar(WJTrackBar* bar) {
    m_trackBar = bar;
    if (!bar) return;
    // Count and selection are taken as they are now, so attach the bar once the list has its
    // pages; showPage then moves the selection. A list of one page or none hides the bar.
    bar->setCount(static_cast<int>(m_pageCount));
    bar->setSelectIndex(static_cast<int>(getCurrentPage()));
    bar->setVisible(m_pageCount > 1);
}
