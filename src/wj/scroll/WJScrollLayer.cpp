// Building the lists, the drag hooks and the settling after a drag. Pages, limits, list
// changes and decoration are in WJScrollLayerPages.cpp.
#include "wj/scroll/WJScrollLayer.h"

#include <algorithm>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/Touch.h"
#include "engine/platform/Director.h"
#include "wj/scroll/WJScrollMath.h"
#include "wj/scroll/WJTrackBar.h"

namespace {

// Also times the way back after an overshoot, so a full bounce lasts 0.1 + 0.3 = 0.4 seconds.
constexpr float kThrowSeconds = 0.3f;
constexpr float kBounceSeconds = 0.1f;
constexpr float kReturnSeconds = 0.2f;

bool sameColor(const ve::Color3B& a, const ve::Color3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

} // namespace

int WJScrollLayer::s_scheduleNo = 0;

WJScrollLayer::WJScrollLayer() {
    m_moveAble = true;
    m_clickAble = false;
    m_relativeMove = false; // a drag is the start position plus the whole finger travel
    m_moveEffect = false;
    m_touchSwallowsTouches = true;
}

// Items can outlive the layer, and their click handlers hold this shared flag; once it is false
// they no longer touch the layer.
WJScrollLayer::~WJScrollLayer() {
    *m_alive = false;
    if (m_background) m_background->nodeInstance()->release();
}

// Replaces the coordinate on the scroll axis and keeps the other: (5, 7) with value 20 gives (20,
// 7) in a horizontal list and (5, 20) in a vertical one.
ve::Vec2 WJScrollLayer::withAlong(const ve::Vec2& point, float value) const {
    return isHScrollbox() ? ve::Vec2(value, point.y) : ve::Vec2(point.x, value);
}

float WJScrollLayer::cellAlong(const WJScrollItem* item) const {
    return isHScrollbox() ? item->getCellWidth() : item->getCellHeight();
}

void WJScrollLayer::setContentAlong(float length) {
    if (isHScrollbox()) {
        m_contentWidth = length;
    } else {
        m_contentHeight = length;
    }
}

// Depends on the content length, so it has to run after that length is final, scale included.
void WJScrollLayer::computePageCount() {
    m_pageCount = WJScrollMath::pageCount(contentAlong(), windowAlong());
}

// The layer itself moves during a drag, so a point in its own space would shift with it; the
// parent's space stays still. Without a parent the world point is used.
ve::Vec2 WJScrollLayer::touchInParent(const ve::Touch* touch) const {
    ve::Vec2 world = touch->getLocation();
    return m_parent ? m_parent->convertToNodeSpace(world) : world;
}

// --- building ---

bool WJScrollLayer::initWithItems(const ve::RefList<WJScrollItem>& items, const ve::Rect& scrollRect,
                                  const ve::Rect* touchRect, bool lazyLoad, uint8_t effectOpacity,
                                  const ve::Color3B& effectColor, bool clickAble, bool itemTouchRect,
                                  bool clip, float itemSpace, float firstOffset) {
    m_builtFromSubNodes = false;
    m_scrollRect = scrollRect;
    m_touchRect = touchRect ? *touchRect : scrollRect;
    m_lazyLoad = lazyLoad;
    // Both values lie outside the list, so getItem answers null for them and nothing counts as
    // selected.
    m_preSelectedItem = -2;
    m_selectedItem = -1;
    setCustomizeTouchRect(m_touchRect, true);
    m_itemSpace = std::max(0.0f, itemSpace);
    const bool noEffect = effectOpacity == 255 && sameColor(effectColor, ve::Color3B::WHITE);

    // Copy first: the caller may hand in this layer's own list.
    ve::RefList<WJScrollItem> taken(items);
    m_items = taken;
    // The items keep their nodes alive, so nodes that are already children here outlast the
    // removal and can be added again below.
    removeAllChildrenWithCleanup(true);
    m_contentWidth = m_contentHeight = 0;
    m_pageCount = m_currentPage = m_lastPage = 0;
    m_firstPageLoaded = false;
    if (m_items.empty()) return true;

    if (clip) setClipArea(scrollRect, true);

    const bool horizontal = isHScrollbox();
    // The cursor is the leading edge of the next cell. It starts at the left edge of the rect and
    // grows in a horizontal list; it starts at the top and falls in a vertical one.
    float cursor = 0;
    if (horizontal) {
        cursor = scrollRect.origin.x + firstOffset;
        m_contentHeight = scrollRect.size.height;
    } else {
        cursor = scrollRect.getMaxY() - firstOffset;
        m_contentWidth = scrollRect.size.width;
    }

    for (size_t i = 0; i < m_items.size(); ++i) {
        WJScrollItem* item = m_items[i];
        WJBase* base = item->getContentBase();
        ve::Node* node = item->getContentNode();
        ve::Vec2 anchor = node->getAnchorPoint();
        node->setTag(static_cast<int>(i));
        // Distance from the cell's leading edge to the node's anchor. A cell 100 wide with anchor
        // 0.5 puts the node at cursor + 50. With a space between items the anchor is moved onto
        // the edge instead and the offset stays 0.
        float offset = 0;
        if (horizontal) {
            if (m_itemSpace > 0) {
                node->setAnchorPoint(ve::Vec2(0, anchor.y));
            } else {
                offset = item->getCellWidth() * anchor.x;
            }
            node->setPosition(cursor + offset, node->getPositionY());
            cursor += item->getCellWidth() + m_itemSpace;
            // The space after the last item is counted and firstOffset is not: three cells of 100
            // with space 10 make 330, or 660 once a scale of 2 is applied after the loop.
            m_contentWidth += item->getCellWidth() + m_itemSpace;
        } else {
            if (m_itemSpace > 0) {
                node->setAnchorPoint(ve::Vec2(anchor.x, 1));
            } else {
                offset = item->getCellHeight() * (1 - anchor.y);
            }
            node->setPosition(node->getPositionX(), cursor - offset);
            cursor -= item->getCellHeight() + m_itemSpace;
            m_contentHeight += item->getCellHeight() + m_itemSpace;
        }

        // Runs after anchor and position are set, so it sees the node in its place in the list.
        base->saveCurrentProperties();
        base->setTouchSwallowsTouches(false);
        // Items get the number just below the list's own, for example 4 when the list has 5. A
        // list priority of 0 leaves theirs alone.
        if (getTouchPriority() != 0) base->setTouchPriority(getTouchPriority() - 1);
        base->setClickAble(clickAble);
        // Full opacity with white would change nothing visible, so that pair of values means no
        // click effect.
        if (noEffect) {
            base->noClickMoveEffect();
        } else {
            base->setEffectOpacity(effectOpacity);
            base->setEffectColor(effectColor);
        }
        if (m_hasSelectedSuffix)
            base->setSelectedSpriteSuffix(m_selectedSuffix.c_str(), m_selectedFileName, false);

        if (itemTouchRect && dynamic_cast<WJLayer*>(node)) {
            // An item row answers anywhere across the list.
            ve::Rect rect = horizontal ? ve::Rect(-offset, m_touchRect.origin.y - node->getPositionY(),
                                                  item->getCellWidth(), m_touchRect.size.height)
                                       : ve::Rect(m_touchRect.origin.x - node->getPositionX(), -offset,
                                                  m_touchRect.size.width, item->getCellHeight());
            base->setCustomizeTouchRect(rect, true);
        }
        if (clickAble) {
            // The flag is captured by value, so it can be tested even after the layer behind this
            // is gone; the test must come before any use of this.
            base->setOnClick([this, alive = m_alive](ve::Node* n, WJTouchEvent* e) {
                if (*alive) onItemClicked(n, e);
            });
        }
        addChild(node);
    }

    m_contentWidth *= getScaleX();
    m_contentHeight *= getScaleY();
    computePageCount();
    return true;
}

// Builds the list from children already placed in the layer. They keep their positions; only their
// order, tags and cell sizes are worked out here.
bool WJScrollLayer::initWithSubNodes(bool clip) {
    m_builtFromSubNodes = true;
    m_scrollRect = getBoundingBox();
    if (clip) setClipArea(m_scrollRect, true);
    m_touchRect = m_scrollRect;
    setCustomizeTouchRect(m_touchRect, true);
    m_selectedItem = -1;
    m_preSelectedItem = -2;
    m_items.clear();

    const bool horizontal = isHScrollbox();
    // Sorts a copy, which leaves the order of m_children as it was.
    std::vector<ve::Node*> sorted(m_children.begin(), m_children.end());
    if (horizontal) {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](ve::Node* a, ve::Node* b) { return a->getPositionX() < b->getPositionX(); });
    } else {
        // Bottom first, then reversed: top first.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](ve::Node* a, ve::Node* b) { return a->getPositionY() < b->getPositionY(); });
        // The reversal also turns round equal heights: of two children at the same y, the later
        // one comes first.
        std::reverse(sorted.begin(), sorted.end());
    }

    float largestMaxX = 0;
    float smallestMinY = 99999;
    ve::Rect previous;
    bool hasPrevious = false;
    for (size_t i = 0; i < sorted.size(); ++i) {
        ve::Node* child = sorted[i];
        WJBase* base = WJBase::convertToWJBase(child);
        // Children that are not framework nodes stay in the layer but get no item and no tag.
        if (!base) continue;
        base->setTouchSwallowsTouches(false);
        if (getTouchPriority() != 0) base->setTouchPriority(getTouchPriority() - 1);

        ve::Rect box = child->getBoundingBox();
        const bool hasNext = i + 1 < sorted.size();
        ve::Rect next = hasNext ? sorted[i + 1]->getBoundingBox() : ve::Rect();
        float cellWidth = 0;
        float cellHeight = 0;
        if (horizontal) {
            // Each cell reaches halfway to its neighbours.
            float start = hasPrevious ? previous.getMaxX() + (box.getMinX() - previous.getMaxX()) * 0.5f : 0;
            // The first cell starts at 0 and the last ends at its own box. Boxes 10..50 and
            // 70..110 meet halfway at 60, giving cells of 60 and 50, which together fill the 110
            // of content.
            float end = hasNext ? box.getMaxX() + (next.getMinX() - box.getMaxX()) * 0.5f : box.getMaxX();
            cellWidth = end - start;
            cellHeight = m_contentSize.height;
            largestMaxX = std::max(largestMaxX, box.getMaxX());
        } else {
            float top = hasPrevious ? previous.getMinY() - (previous.getMinY() - box.getMaxY()) * 0.5f
                                    : m_contentSize.height;
            // Same rule going down from the content height: at height 200, boxes 150..190 and
            // 90..130 meet at 140, so the cells are 60 and 50 high.
            float bottom = hasNext ? box.getMinY() - (box.getMinY() - next.getMaxY()) * 0.5f : box.getMinY();
            cellHeight = top - bottom;
            cellWidth = m_contentSize.width;
            smallestMinY = std::min(smallestMinY, box.getMinY());
        }
        // Numbered by items made so far rather than by i, so that a tag stays a valid index into
        // m_items when children were skipped.
        child->setTag(static_cast<int>(m_items.size()));
        m_items.pushBack(WJScrollItem::create(base, cellWidth, cellHeight));
        previous = box;
        hasPrevious = true;
    }

    if (horizontal) {
        m_contentWidth = largestMaxX * getScaleX();
        m_contentHeight = m_scrollRect.size.height;
    } else {
        m_contentWidth = m_scrollRect.size.width;
        // Content runs from the top of the rect down to the lowest child. At scale 1, a rect 200
        // high with a child reaching y = -100 gives 300.
        m_contentHeight = m_scrollRect.size.height - smallestMinY * getScaleY();
    }
    m_firstPagePosition = getPosition();
    computePageCount();
    m_currentPage = m_lastPage = 0;
    m_firstPageLoaded = false;
    return true;
}

// --- touch hooks ---

bool WJScrollLayer::containsTouchLocation(ve::Touch* touch) {
    // Without a custom rect the layer's own area decides. With one, the point is taken in the
    // parent's space or in world space, whichever the flag says the rect is measured in.
    if (!m_customizeTouchRectEnabled)
        return getSelfRectInNode().containsPoint(convertTouchToNodeSpace(touch));
    ve::Vec2 point = m_customizeTouchRectNodeSpace ? touchInParent(touch) : touch->getLocation();
    return m_customizeTouchRect.containsPoint(point);
}

// A finger landing on the list stops a running settle move at once. The landing point is stored
// because the first drag step is measured from it.
bool WJScrollLayer::doEventTouchAble(ve::Node* node, WJTouchEvent* event) {
    stopActionByTag(kScrollActionTag);
    if (event && event->touch) m_lastDragPoint = touchInParent(event->touch);
    return WJLayer::doEventTouchAble(node, event);
}

// Adjusts the proposed position before the base class handles the move. When the layer has hard
// limits, or rubberBand answers false, the event's position is passed on as it came.
bool WJScrollLayer::doEventWillMoveTo(ve::Node* node, WJTouchEvent* event) {
    if (!m_limitScroll && event && event->touch) {
        ve::Vec2 point = touchInParent(event->touch);
        // The step since the last move, not the whole travel: points at 200, 212 and 207 give 12
        // and then -5. That is why the last point is updated even when nothing gets adjusted.
        float d = along(point) - along(m_lastDragPoint);
        m_lastDragPoint = point;
        float proposed = 0;
        if (WJScrollMath::rubberBand(along(getPosition()), getMinPosition(), getMaxPosition(), d, proposed)) {
            if (isHScrollbox()) {
                event->x = proposed;
            } else {
                event->y = proposed;
            }
        }
    }
    return WJLayer::doEventWillMoveTo(node, event);
}

void WJScrollLayer::doEventMoveEnded(ve::Node* node, WJTouchEvent* event) {
    WJLayer::doEventMoveEnded(node, event);
    // A paused or disabled list stays where the finger left it.
    if (!event || !isEnabled() || m_scrollPaused) return;
    updateScrollPosition(isHScrollbox() ? event->dragX : event->dragY, event->duration);
}

// --- settling ---

void WJScrollLayer::runScroll(ve::FiniteTimeAction* action) {
    // Every settle move carries the same tag, so a new one replaces the old instead of pulling
    // against it, and doEventTouchAble can find it.
    stopActionByTag(kScrollActionTag);
    action->setTag(kScrollActionTag);
    runAction(action);
}

void WJScrollLayer::onScrollActionEndCallback() {
    doEventScrollStoped(this);
}

void WJScrollLayer::doEventScrollStoped(ve::Node* node) {
    if (m_onScrollStoped) m_onScrollStoped(node);
}

// Chooses what follows a drag of length d that took time t. Page mode goes to the next, previous
// or current page; otherwise planSettle picks a target and this method turns it into actions.
void WJScrollLayer::updateScrollPosition(float d, int64_t t) {
    if (!m_pageScrollAni) return;
    if (m_pageMode) {
        int turn = WJScrollMath::pageSwipe(d, isHScrollbox());
        if (turn > 0) {
            showNextPage();
        } else if (turn < 0) {
            showPrevPage();
        } else {
            // A swipe that turns no page still has to bring the list back into line with the
            // current one.
            showCurrPage(true);
        }
        return;
    }

    const float cur = along(getPosition());
    ve::Size win = ve::Director::getInstance()->getWinSize();
    // This is the size of the director's window along the scroll axis, not that of m_scrollRect.
    const float window = isHScrollbox() ? win.width : win.height;
    WJScrollMath::SettlePlan plan = WJScrollMath::planSettle(cur, d, static_cast<long long>(t),
                                                             getMinPosition(), getMaxPosition(), window);
    // Being the last step of each sequence, it runs only when the settling finishes; a touch that
    // stops the move first means no stop event for it.
    auto endCall = ve::Call::create([this] { onScrollActionEndCallback(); });
    auto moveTo = [this](float seconds, float value) {
        return ve::MoveTo::create(seconds, withAlong(getPosition(), value));
    };
    switch (plan.kind) {
    case WJScrollMath::SettlePlan::Stop:
        // No action runs in this case, so the stop event is sent directly.
        doEventScrollStoped(this);
        break;
    case WJScrollMath::SettlePlan::Throw:
        runScroll(ve::Sequence::create(ve::EaseSineOut::create(moveTo(kThrowSeconds, plan.end)), endCall));
        break;
    case WJScrollMath::SettlePlan::Bounce: {
        // Hard limits: no overshoot, only the way back from where the drag stopped.
        ve::FiniteTimeAction* first = m_limitScroll
                                          ? static_cast<ve::FiniteTimeAction*>(ve::Delay::create(0))
                                          : ve::EaseSineIn::create(moveTo(kBounceSeconds, plan.bounce));
        // The first step is either the overshoot or an empty delay, so one sequence serves both;
        // with hard limits it takes 0.3 seconds in all.
        runScroll(
            ve::Sequence::create(first, ve::EaseSineOut::create(moveTo(kThrowSeconds, plan.end)), endCall));
        break;
    }
    case WJScrollMath::SettlePlan::Return:
        runScroll(ve::Sequence::create(ve::EaseSineOut::create(moveTo(kReturnSeconds, plan.end)), endCall));
        break;
    }
    // Uses the planned resting place rather than the current position, so the page's items can
    // load while the list is still moving.
    if (m_lazyLoad) lazyLoadPage(getPageFromPosition(plan.end), true);
}

// --- items ---

void WJScrollLayer::onItemClicked(ve::Node* node, WJTouchEvent* event) {
    // Items scrolled beyond the touch rect are still children with handlers, so a click counts
    // only when the finger is inside the rect, compared in the parent's space.
    if (!event || !event->touch || !m_touchRect.containsPoint(touchInParent(event->touch))) return;
    if (m_onItemClick) m_onItemClick(node, event);
}

// The old item is cleared before the new one is set, so choosing the same index again leaves it
// selected. An index outside the list, such as -1, just clears the selection.
void WJScrollLayer::setSelectedItem(int index) {
    m_preSelectedItem = m_selectedItem;
    if (WJScrollItem* old = getItem(m_selectedItem)) old->getContentBase()->setIsSelected(false);
    m_selectedItem = index;
    if (WJScrollItem* item = getItem(index)) item->getContentBase()->setIsSelected(true);
}

WJScrollItem* WJScrollLayer::getItem(int index) const {
    if (index < 0 || index >= getItemCount()) return nullptr;
    return m_items[static_cast<size_t>(index)];
}

// The tag is a shortcut to the index and may be out of step with the list, so the item found must
// really hold this node; otherwise the whole list is searched.
WJScrollItem* WJScrollLayer::getItem(ve::Node* node) const {
    if (!node) return nullptr;
    WJScrollItem* byTag = getItem(node->getTag());
    if (byTag && byTag->getContentNode() == node) return byTag;
    for (WJScrollItem* item : m_items)
        if (item->getContentNode() == node) return item;
    return nullptr;
}

// Answers the node's tag without checking that the node belongs to this list.
int WJScrollLayer::getItemIndex(ve::Node* node) const {
    return node ? node->getTag() : -1;
}

void WJScrollLayer::setSpriteItemSelectedSuffix(const char* suffix, const std::string& fileName) {
    // These values are stored for initWithItems, which passes them to each item, so set them
    // before building the list. A null suffix turns the feature off.
    m_hasSelectedSuffix = suffix != nullptr;
    m_selectedSuffix = suffix ? suffix : "";
    m_selectedFileName = fileName;
}

// --- switches ---

void WJScrollLayer::setIsPageScrollAni(bool on) {
    // Switching this off ends dragging as well as settling, since updateScrollPosition returns at
    // once without it.
    m_pageScrollAni = on;
    setMoveAble(on);
}

// The flag keeps a drag that is still ending from starting a settle move; both axes are locked
// whichever way the list runs.
void WJScrollLayer::pauseScroll() {
    m_scrollPaused = true;
    setHorizontalMove(false);
    setVerticalMove(false);
    setEnabled(false, false);
}

void WJScrollLayer::resumeScroll() {
    // Nothing changes until the 0.1 seconds have passed: the pause flag stays set and input stays
    // off. Then only the list's own axis is unlocked.
    scheduleOnce(
        [this](float) {
            m_scrollPaused = false;
            if (isHScrollbox()) {
                setHorizontalMove(true);
            } else {
                setVerticalMove(true);
            }
            setEnabled(true, false);
        },
        0.1f, "scrollResumeKey");
}

void WJScrollLayer::onEnter() {
    WJLayer::onEnter();
    // The build methods clear m_firstPageLoaded, so a rebuilt list starts again with its first
    // page not loaded.
    loadFirstPageOnce(true, false);
}
