// WJScrollLayer: a row (WJHScrollLayer) or column (WJVScrollLayer) of items dragged by the
// finger along one axis inside a fixed window. The layer itself moves; its items stay put
// inside it, and clipping to the window uses the layer's clip area.
//
// Feel: free scrolling with a rubber band beyond the ends, a quick swipe throws the list on
// with an overshoot bounce at the ends, page views turn whole pages, pictures can load page
// by page, item taps do not fire while the list is dragged, and items can be inserted and
// removed with a slide of their neighbours. Every scroll animation runs under one action
// tag, so a new touch stops it. All the arithmetic is in WJScrollMath.
//
// Positions below are the layer's position in its parent's space; "along" is x for a
// horizontal list and y for a vertical one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/RefList.h"
#include "engine/base/Retained.h"
#include "wj/base/WJLayer.h"
#include "wj/scroll/WJScrollItem.h"

namespace ve {
class FiniteTimeAction;
}

class WJTrackBar;

class WJScrollLayer : public WJLayer {
public:
    // The tag of every scroll, throw, bounce and page move.
    static constexpr int kScrollActionTag = 3101;
    // Background pictures a layout puts in the protected node carry this tag.
    static constexpr int kLayoutBackgroundTag = 32020;
    // Numbers the one-shot timers of insertions and removals.
    static int s_scheduleNo;

    using PageChangeCallback = std::function<void(ve::Node* layer, int newPage, int oldPage)>;
    using LayerCallback = std::function<void(ve::Node* layer)>;

    ~WJScrollLayer() override;

    // --- building ---
    // Lays the items out one after another from the window's start. touchRect null: the
    // window. effectOpacity 255 with white means no press feedback on the items.
    // itemTouchRect: item layers answer anywhere across the list. itemSpace below 0 counts 0.
    virtual bool initWithItems(const ve::RefList<WJScrollItem>& items, const ve::Rect& scrollRect,
                               const ve::Rect* touchRect, bool lazyLoad, uint8_t effectOpacity,
                               const ve::Color3B& effectColor, bool clickAble, bool itemTouchRect, bool clip,
                               float itemSpace, float firstOffset);
    // Turns the layer's current framework children into items (lists drawn in a layout);
    // the window is the layer's bounding box.
    virtual bool initWithSubNodes(bool clip);

    // --- touch hooks ---
    bool doEventTouchAble(ve::Node* node, WJTouchEvent* event) override;
    bool doEventWillMoveTo(ve::Node* node, WJTouchEvent* event) override;
    void doEventMoveEnded(ve::Node* node, WJTouchEvent* event) override;
    // The touch rectangle is in the parent's space (node-space flag) or in world space.
    bool containsTouchLocation(ve::Touch* touch) override;

    // --- scrolling ---
    // After a drag of d points (world) that took t ms: turn a page, throw, return inside
    // the limits, or report stopped. (0, 0) settles the list.
    void updateScrollPosition(float d, int64_t t);
    virtual void doEventScrollStoped(ve::Node* node);

    // --- pages ---
    void showPage(float page, bool asyncLoad = true, bool animate = true);
    void showCurrPage(bool animate = true) { showPage(m_currentPage, true, animate); }
    void showNextPage() { showPage(m_currentPage + 1, true, true); }
    void showPrevPage() { showPage(m_currentPage - 1, true, true); }
    void showLast(bool asyncLoad = true, bool animate = true);
    void loadFirstPageOnce(bool asyncLoad = true, bool animate = false);
    void showPageAndHideOther(float page);
    float getCurrentPage();
    int getCurrentPageFirstItem();
    float getPageFromPosition(float position);
    // first, last: item indices (first -1 when no item qualifies); position: the page's
    // distance from the first page position.
    virtual void getPageItems(float page, int& first, int& last, float& position);
    float getPageCount() const { return m_pageCount; }

    // --- limits ---
    float getMinPosition() const;
    float getMaxPosition() const;
    ve::Vec2 getLastPagePosition() const;
    virtual float getItemScrollPosition(int index) = 0;
    virtual bool isHScrollbox() const = 0;
    const ve::Vec2& getFirstPagePosition() const { return m_firstPagePosition; }

    // --- geometry ---
    void setScrollRect(const ve::Rect& rect);
    const ve::Rect& getScrollRect() const { return m_scrollRect; }
    const ve::Rect& getTouchRect() const { return m_touchRect; }
    void resetScrollRectWithBoundingBox();
    void setScrollFirstLastSpace(float first, float last);
    float getFirstSpace() const { return m_firstSpace; }
    float getLastSpace() const { return m_lastSpace; }
    void setScrollContentLength(float length);
    void refreshScrollContent();
    // Hard limits: the drag stops `before` beyond the start and `after` beyond the end; no
    // rubber band, no bounce.
    void setLimitScroll(bool limit, float before = 0, float after = 0);
    bool isLimitScroll() const { return m_limitScroll; }
    float getContentWidth() const { return m_contentWidth; }
    float getContentHeight() const { return m_contentHeight; }
    float getItemSpace() const { return m_itemSpace; }

    // --- list changes (durations in seconds) ---
    // Returns where the new item ends up; later items slide to make room.
    ve::Vec2 insertItem(int index, WJScrollItem* item, float duration,
                        const LayerCallback& callback = nullptr, float delay = 0);
    ve::Vec2 addItem(WJScrollItem* item, float duration, const LayerCallback& callback = nullptr,
                     float delay = 0);
    void removeItem(int index, float duration, bool removeNode = true,
                    const LayerCallback& callback = nullptr);
    void removeItem(WJScrollItem* item, float duration, bool removeNode = true,
                    const LayerCallback& callback = nullptr);
    void removeItem(ve::Node* node, float duration, bool removeNode = true,
                    const LayerCallback& callback = nullptr);

    // --- items ---
    void setSelectedItem(int index);
    int getSelectedItem() const { return m_selectedItem; }
    int getPreSelectedItem() const { return m_preSelectedItem; }
    WJScrollItem* getItem(int index) const;
    WJScrollItem* getItem(ve::Node* node) const;
    int getItemIndex(ve::Node* node) const;
    int getItemCount() const { return static_cast<int>(m_items.size()); }
    const ve::RefList<WJScrollItem>& getItems() const { return m_items; }
    // The picture swap given to items built by initWithItems.
    void setSpriteItemSelectedSuffix(const char* suffix, const std::string& fileName = "");

    // --- switches ---
    // Off: the list cannot be dragged and pages jump (and wrap around).
    void setIsPageScrollAni(bool on);
    bool getIsPageScrollAni() const { return m_pageScrollAni; }
    void setPageMode(bool on) { m_pageMode = on; }
    bool isPageMode() const { return m_pageMode; }
    void setFirstPageLoaded(bool loaded) { m_firstPageLoaded = loaded; }
    bool isFirstPageLoaded() const { return m_firstPageLoaded; }
    bool isLazyLoad() const { return m_lazyLoad; }
    bool isBuiltFromSubNodes() const { return m_builtFromSubNodes; }
    void pauseScroll();
    // Dragging comes back 0.1 s later.
    void resumeScroll();
    bool isScrollPaused() const { return m_scrollPaused; }

    // --- decoration ---
    void setBackground(WJBase* base, float x, float y);
    WJBase* getBackground() const { return m_background; }
    // Keeps a layout's background pictures fixed behind the moving list.
    void lockLayerJsonBackground();
    void setPageChangedTrackbar(WJTrackBar* bar);
    WJTrackBar* getPageChangedTrackbar() const { return m_trackBar; }

    // --- callbacks ---
    void setOnItemClick(const WJTouchCallback& fn) { m_onItemClick = fn; }
    void setOnPageChange(const PageChangeCallback& fn) { m_onPageChange = fn; }
    void setOnScrollStoped(const LayerCallback& fn) { m_onScrollStoped = fn; }

    void onEnter() override;
    void update(float dt) override;

protected:
    WJScrollLayer();

    // The layer's coordinate along the axis, and a point with it replaced.
    float along(const ve::Vec2& point) const { return isHScrollbox() ? point.x : point.y; }
    ve::Vec2 withAlong(const ve::Vec2& point, float value) const;
    float cellAlong(const WJScrollItem* item) const;
    float scaleAlong() const { return isHScrollbox() ? getScaleX() : getScaleY(); }
    float windowAlong() const { return isHScrollbox() ? m_scrollRect.size.width : m_scrollRect.size.height; }
    float contentAlong() const { return isHScrollbox() ? m_contentWidth : m_contentHeight; }
    void setContentAlong(float length);
    void computePageCount();
    // Where a touch lies in the parent's space (world when there is no parent).
    ve::Vec2 touchInParent(const ve::Touch* touch) const;
    void runScroll(ve::FiniteTimeAction* action);
    void onScrollActionEndCallback();
    void lazyLoadPage(float page, bool async);
    void onItemClicked(ve::Node* node, WJTouchEvent* event);

    ve::RefList<WJScrollItem> m_items;
    ve::Rect m_scrollRect;
    ve::Rect m_touchRect;
    float m_contentWidth = 0;
    float m_contentHeight = 0;
    float m_itemSpace = 0;
    float m_firstSpace = 0;
    float m_lastSpace = 0;
    ve::Vec2 m_firstPagePosition;
    float m_pageCount = 0;
    float m_currentPage = 0;
    float m_lastPage = 0;
    int m_selectedItem = -1;
    int m_preSelectedItem = -2;
    bool m_lazyLoad = false;
    bool m_builtFromSubNodes = false;
    bool m_pageScrollAni = true;
    bool m_firstPageLoaded = false;
    bool m_pageMode = false;
    bool m_limitScroll = false;
    bool m_scrollPaused = false;
    std::string m_selectedSuffix;
    bool m_hasSelectedSuffix = false;
    std::string m_selectedFileName;
    WJBase* m_background = nullptr;   // its node is retained
    ve::Retained<WJTrackBar> m_trackBar;
    ve::Vec2 m_lastDragPoint;
    WJTouchCallback m_onItemClick;
    PageChangeCallback m_onPageChange;
    LayerCallback m_onScrollStoped;
    // Nodes on their way into the list, kept until their insertion timer fires.
    ve::RefList<ve::Node> m_pendingInserts;
    // The layer's world transform at the last background check.
    ve::Mat4 m_lastWorldTransform;
    // Cleared when the layer goes, so click handlers left on items that outlive it do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_worldTransformKnown = false;
    bool m_backgroundLocked = false;
};
