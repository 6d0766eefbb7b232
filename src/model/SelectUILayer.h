// SelectUILayer: the panel at the right edge of the dressing and show scenes through which
// the player picks what to change. A column of category icons, and a frame that slides in
// from the right with the thumbnails of the open category. The panel changes nothing
// itself: the scene handles item clicks (an item's tag is its place in the list, which is
// its item index) and tells the panel which item to highlight.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Retained.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "wj/base/WJLayer.h"

class WJSprite;
class WJVScrollLayer;

enum UIStyle {
    UIStyleMakeUp = 0,
    UIStyleDressUp = 1,
    UIStyleShow = 2,
};

class SelectUILayer : public WJLayer {
public:
    // The open and close slides of the frame.
    static constexpr int kFrameActionTag = 8080;
    // The timed return of the category list and touch layer to their other state.
    static constexpr int kEnableActionTag = 8081;
    // The style change that waits for the frame to close.
    static constexpr int kStyleActionTag = 8082;

    // With the frame closed and no item list yet; null for a style outside 0 to 2.
    static SelectUILayer* create(int style);
    ~SelectUILayer() override;

    void setSecondFrameOnClick(const WJTouchCallback& callback) { m_itemClick = callback; }
    void setSecondScorllCreatedCallBack(const std::function<void()>& callback) { m_listBuilt = callback; }

    // Opens category c when a scene starts, after `delay` seconds (the lists are disabled
    // meanwhile).
    void showInitSecondFrame(int category, float delay, const std::function<void()>& callback);
    void showSecondFrame(bool animated, const std::function<void()>& callback);
    void hideSecondFrame(bool animated, const std::function<void()>& callback);
    void changeSelectUIStyle(int style, bool scrollToEnd, const std::function<void()>& callback);
    // Builds the item list of category c (a category outside the style is ignored).
    void createSecondScrollLayer(int category);
    void setVisbleWithSelectStateLight(int item, bool on);

    void showFirstScrollStartPos(bool animated);
    void showFirstScrollEndPos(bool animated);
    bool isFirstScrollInStartPos() const;
    // The category list and the touch layer; after `seconds` (when not 0) they take the
    // opposite state. Every call replaces a pending one.
    void setAllKindsButtonEnabled(bool enabled, float seconds);

    bool isShowSelectUILayer() const;
    int getNowModelStateSequence() const;
    // The thumbnail of an item; null for any index outside the list or without a list.
    WJSprite* getSecondScrollItemSprite(int item) const;
    // Hair styles or dresses of a princess in her table; -1 for other parts or princesses.
    static int getHairDressLongDressShortCount(int princess, int sequence);

    // Categories of a style (0 for a style outside 0 to 2) and the name of one ("" outside).
    static int categoryCount(int style);
    static const char* categoryName(int style, int category);

    int getUIStyle() const { return m_style; }
    int getCategory() const { return m_category; }
    WJVScrollLayer* getFirstScroll() const { return m_firstScroll; }
    WJVScrollLayer* getSecondScroll() const { return m_secondScroll; }
    WJLayer* getTouchLayer() const { return m_touchLayer; }
    WJLayer* getFrameLayer() const { return m_frameLayer; }
    WJSprite* getFrameSprite() const { return m_frameSprite; }
    WJSprite* getCategoryLight() const { return m_categoryLight; }
    WJSprite* getItemLight() const { return m_itemLight; }

protected:
    SelectUILayer() = default;
    bool initWithStyle(int style);

private:
    void createFrameKindsIcon();
    std::vector<std::string> itemPaths(int category) const;
    void playScrollHint();
    void onCategoryClick(ve::Node* icon);
    bool onCategoryDrag(ve::Node* list, WJTouchEvent* event);
    void onCategoryRelease(ve::Node* list, WJTouchEvent* event);
    void moveFirstScroll(const ve::Vec2& target, bool animated);
    void switchStyleNow(int style, bool scrollToEnd, const std::function<void()>& callback);
    // The first-time scroll hint of (style, category) has been shown in this process.
    static bool& hintShown(int style, int category);

    ve::Size m_winSize;
    ve::Vec2 m_visibleOrigin;
    int m_style = UIStyleMakeUp;
    // The style last asked for; m_style follows once the old frame has gone, so the open
    // category always belongs to m_style.
    int m_targetStyle = UIStyleMakeUp;
    int m_category = -1;
    WJLayer* m_touchLayer = nullptr;          // a child
    WJLayer* m_frameLayer = nullptr;          // a child
    WJSprite* m_frameSprite = nullptr;        // a child of the frame layer
    WJVScrollLayer* m_firstScroll = nullptr;  // a child of the frame layer, rebuilt per style
    WJVScrollLayer* m_secondScroll = nullptr; // a child of the frame sprite, rebuilt per category
    // Both highlights move between icons and thumbnails that are destroyed when the lists
    // are rebuilt, so the panel keeps its own reference to each.
    ve::Retained<WJSprite> m_categoryLight;
    ve::Retained<WJSprite> m_itemLight;
    int m_dragDirection = 0;             // 0 none, 1 up, 2 down
    float m_hintDelay = 0;
    WJTouchCallback m_itemClick;
    std::function<void()> m_listBuilt;
};
