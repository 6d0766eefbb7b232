// Building the panel: the touch layer, the frame with its category list, and the item list
// of a category with its first-time scroll hint. The frame's opening and closing, style
// changes and highlights are in SelectUILayerFrame.cpp.
#include "model/SelectUILayer.h"

#include "config/PrincessDressLongConfig.h"
#include "config/PrincessDressShortConfig.h"
#include "config/PrincessHairConfig.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/platform/Director.h"
#include "model/ModelState.h"
#include "model/ModelText.h"
#include "sound/Common.h"
#include "wj/base/WJSprite.h"
#include "wj/scroll/WJScrollItem.h"
#include "wj/scroll/WJVScrollLayer.h"
#include "wj/utils/WJUtils.h"

namespace {

// Where each style's categories start in the category name table, and how many it has.
const int kFirstName[3] = {0, kModelMakeUpCount, kModelStateCount};
// Each count is the distance from the style's start to the next one, so the three ranges follow
// each other without gaps. A new style needs an entry in all three tables here.
const int kCount[3] = {kModelMakeUpCount, kModelStateCount - kModelMakeUpCount,
                       kModelCategoryCount - kModelStateCount};
const char* const kIconFolder[3] = {"game/02_makeup/icon/", "game/03_dressup/icon/", "game/04_show/icon/"};
// A list never shows more thumbnails than this.
constexpr int kMaxItems = 30;
const ve::Color3B kPressGrey(166, 166, 166);

// The tables are indexed directly by style, so every style from outside has to pass this test
// first.
bool isStyle(int style) {
    return style >= UIStyleMakeUp && style <= UIStyleShow;
}

void logPanel(const char* routine, const std::string& message) {
    ve::log(ve::LogPriority::Debug, "WJUtils", "%s: %s", routine, message.c_str());
}

} // namespace

// The result may be null, for example for an unknown style, and callers have to check it.
SelectUILayer* SelectUILayer::create(int style) {
    auto* panel = new SelectUILayer();
    panel = ve::created(panel, panel->initWithStyle(style));
    if (panel) ve::Director::getInstance()->purgeCachedData();
    return panel;
}

SelectUILayer::~SelectUILayer() = default;

// An unknown style has 0 categories, so loops over its categories do not run and categoryName
// refuses every index.
int SelectUILayer::categoryCount(int style) {
    return isStyle(style) ? kCount[style] : 0;
}

// Returns an empty string and not null for a bad index, since callers build a std::string or a
// "%s" text from it.
const char* SelectUILayer::categoryName(int style, int category) {
    if (category < 0 || category >= categoryCount(style)) return "";
    // In the dress-up style, category 2 is entry kModelMakeUpCount + 2 of the shared name table.
    return g_modelCategoryNames[kFirstName[style] + category];
}

// Hands out a reference so the caller can test and set the flag in place. Neither index is
// checked, so both must be valid. The flags are static: a hint seen in one panel counts for panels
// made later too.
bool& SelectUILayer::hintShown(int style, int category) {
    // Rows are as wide as the dress-up style's category count, so no other style may have more
    // categories than that.
    static bool s_shown[3][kModelStateCount - kModelMakeUpCount] = {};
    static ve::ProcessResetOnce reset([] {
        for (auto& row : s_shown)
            for (bool& shown : row) shown = false;
    });
    reset.arm();
    return s_shown[style][category];
}

bool SelectUILayer::initWithStyle(int style) {
    // The style is tested first, because m_style later indexes the tables without another check.
    if (!isStyle(style) || !WJLayer::init()) return false;
    ve::Director* director = ve::Director::getInstance();
    m_winSize = director->getWinSize();
    m_visibleOrigin = director->getVisibleOrigin();
    m_style = m_targetStyle = style;

    // Left of the panel: a tap anywhere there closes the frame, and still reaches the scene.
    m_touchLayer = WJLayer::create();
    m_touchLayer->setCustomizeTouchRect(
        ve::Rect(0, 0, m_winSize.width - m_visibleOrigin.x - 270, m_winSize.height), true);
    m_touchLayer->setTouchSwallowsTouches(false);
    m_touchLayer->noClickMoveEffect();
    m_touchLayer->setOnClick([this](ve::Node*, WJTouchEvent*) { hideSecondFrame(true, nullptr); });
    addChild(m_touchLayer);

    m_frameLayer = WJLayer::create();
    m_frameLayer->setPosition(0, 0);
    m_frameLayer->saveCurrentPosition();
    addChild(m_frameLayer, 10);
    m_frameSprite = WJSprite::create("game/05_ui/frame.png");
    if (!m_frameSprite) {
        logPanel("SelectUILayer", "no frame picture game/05_ui/frame.png");
        // Giving up here matters: createFrameKindsIcon and createSecondScrollLayer use the frame's
        // size without a null test.
        return false;
    }
    m_frameSprite->setAnchorPoint(ve::Vec2(1, 0.5f));
    // The anchor is the middle of the right edge, so that edge lies 20 beyond the computed x: with
    // a width of 960 and an origin of 0 it is at 980.
    m_frameSprite->setPosition(m_winSize.width - m_visibleOrigin.x + 20, m_winSize.height * 0.5f);
    m_frameLayer->addChild(m_frameSprite, 10);

    // Needs the frame layer and the frame sprite, so it comes after both have been set up.
    createFrameKindsIcon();
    hideSecondFrame(false, nullptr);
    return true;
}

// Can be called again: an existing list is taken out first, and the new one is built for the
// current m_style.
void SelectUILayer::createFrameKindsIcon() {
    if (m_firstScroll) {
        // The light is a child of one of the old list's icons. It is detached before the list goes
        // and can then be placed on an icon of the new one.
        if (m_categoryLight) m_categoryLight->removeFromParent();
        m_firstScroll->removeFromParent();
        m_firstScroll = nullptr;
    }
    std::vector<std::string> icons;
    for (int c = 0; c < categoryCount(m_style); ++c) {
        std::string path = kIconFolder[m_style] + std::string(categoryName(m_style, c)) + ".png";
        if (WJUtils::fileExists(path)) icons.push_back(path);
    }
    const ve::Size frame = m_frameSprite->getContentSize();
    auto items = WJScrollItem::create(icons, m_winSize.width - m_visibleOrigin.x - frame.width - 20, 0, 1);
    m_firstScroll = WJVScrollLayer::create();
    // The window is placed from the frame's width: with 960 wide, origin 0 and a frame of 300, it
    // starts at x = 580.
    ve::Rect window(m_winSize.width - m_visibleOrigin.x - frame.width - 80, 145, 115, frame.height - 30);
    m_firstScroll->initWithItems(items, window, nullptr, false, 180, kPressGrey, true, false, true, 13, 0);
    m_frameLayer->addChild(m_firstScroll, 10);
    m_firstScroll->setOnItemClick([this](ve::Node* icon, WJTouchEvent*) { onCategoryClick(icon); });
    // The handler's answer is returned to the list, so onCategoryDrag has a say in whether the
    // move takes place.
    m_firstScroll->setOnWillMoveTo(
        [this](ve::Node* list, WJTouchEvent* event) { return onCategoryDrag(list, event); });
    m_firstScroll->setOnTouchEnded(
        [this](ve::Node* list, WJTouchEvent* event) { onCategoryRelease(list, event); });
}

// The paths depend on g_selectPrincess and m_style at the time of the call, so the list has to be
// built again after either changes.
std::vector<std::string> SelectUILayer::itemPaths(int c) const {
    const std::string folder = princessFolderName(g_selectPrincess);
    const char* name = categoryName(m_style, c);
    // Turns the category into its place in the make-up and dress-up sequence: dress-up category 0
    // is kModelMakeUpCount. In the show style the value is not used, as that branch is tested
    // first.
    const int sequence = m_style == UIStyleDressUp ? c + kModelMakeUpCount : c;
    std::vector<std::string> paths;
    for (int i = 1; i <= kMaxItems; ++i) {
        std::string path;
        if (m_style == UIStyleShow) {
            // Only the first show category has a folder per princess; the others share one set of
            // pictures. Folder numbers start at 1, so category 2 is found under "03_".
            path = c == 0 ? modelText("game/04_show/%02i_%s/%s/thum/thum%03i.png", 1, name, folder.c_str(), i)
                          : modelText("game/04_show/%02i_%s/thum/thum%03i.png", c + 1, name, i);
        } else if (sequence == ModelStateHair || sequence == ModelStateDressLong ||
                   sequence == ModelStateDressShort) {
            // Items of these parts show the picture their table row names.
            if (i > getHairDressLongDressShortCount(g_selectPrincess, sequence)) break;
            // Stays at -1 when the table has no row for this item, which the test below turns into
            // a log line and a skipped item.
            int picture = -1;
            if (sequence == ModelStateHair) {
                if (auto* row = PrincessHairConfig::Tem(modelText("%s:Hair%03i", folder.c_str(), i)))
                    picture = row->pictureSet;
            } else if (sequence == ModelStateDressLong) {
                if (auto* row =
                        PrincessDressLongConfig::Tem(modelText("%s:DressLong%03i", folder.c_str(), i)))
                    picture = row->pictureNo;
            } else if (auto* row =
                           PrincessDressShortConfig::Tem(modelText("%s:DressShort%03i", folder.c_str(), i))) {
                picture = row->pictureNo;
            }
            if (picture < 0) {
                logPanel("createSecondScrollLayer", modelText("no table row for %s item %d", name, i));
                continue;
            }
            const char* area = m_style == UIStyleMakeUp ? "02_makeup" : "03_dressup";
            // The file number comes from the table row, not from i: if the row of item 4 names
            // picture 2, the path ends in thum002.png.
            path =
                modelText("game/%s/%s/%02i_%s/thum/thum%03i.png", area, folder.c_str(), c + 1, name, picture);
        } else {
            const char* area = m_style == UIStyleMakeUp ? "02_makeup" : "03_dressup";
            path = modelText("game/%s/%s/%02i_%s/thum/thum%03i.png", area, folder.c_str(), c + 1, name, i);
        }
        // A picture that does not exist is left out, but the loop goes on, since higher numbers
        // may exist.
        if (WJUtils::fileExists(path)) paths.push_back(path);
    }
    return paths;
}

void SelectUILayer::createSecondScrollLayer(int c) {
    // Tested before anything is touched, so a bad category leaves the current list, the lights and
    // m_category as they are.
    if (c < 0 || c >= categoryCount(m_style)) {
        logPanel("createSecondScrollLayer", modelText("no category %d in style %d", c, m_style));
        return;
    }
    // Must be set before playScrollHint below, which looks up the hint flag by m_category.
    m_category = c;
    WJScrollItem* icon = m_firstScroll ? m_firstScroll->getItem(c) : nullptr;
    // The light is created once and then moved from icon to icon. Without its picture it stays
    // null, and the list is built without a highlight.
    if (!m_categoryLight) m_categoryLight = WJSprite::create("game/05_ui/choose002.png");
    if (m_categoryLight && icon) {
        ve::Node* iconNode = icon->getContentNode();
        // It may still hang on the previously chosen icon, and a node can have only one parent.
        m_categoryLight->removeFromParent();
        m_categoryLight->setPosition(iconNode->getContentSize().width * 0.5f,
                                     iconNode->getContentSize().height * 0.5f);
        iconNode->addChild(m_categoryLight, -1);
    }
    // Taken out before the old list is removed, as the highlight belongs to an item of that list.
    if (m_itemLight) m_itemLight->removeFromParent();
    if (m_secondScroll) {
        m_secondScroll->removeFromParent();
        m_secondScroll = nullptr;
    }

    const ve::Size frame = m_frameSprite->getContentSize();
    auto items = WJScrollItem::create(itemPaths(c), 140, 62, 1);
    m_secondScroll = WJVScrollLayer::create();
    // The height leaves 60 free below and 60 above: in a frame 600 high the window runs from 60 to
    // 540.
    ve::Rect window(55, 60, frame.width, frame.height - 120);
    m_secondScroll->initWithItems(items, window, nullptr, false, 180, kPressGrey, true, false, true, 45, 20);
    m_secondScroll->setPosition(-20, 0);
    m_frameSprite->addChild(m_secondScroll, 10);

    // The callback runs once the new list hangs in the frame but before the hint moves it, so it
    // finds the list at its normal position.
    if (m_listBuilt) m_listBuilt();
    playScrollHint();
    if (m_itemClick) m_secondScroll->setOnItemClick(m_itemClick);
}

// Runs after the list has been created, since it moves m_secondScroll without a null test.
void SelectUILayer::playScrollHint() {
    bool& shown = hintShown(m_style, m_category);
    if (!shown) {
        // From the end back to the start: the player sees that the list scrolls.
        shown = true;
        m_secondScroll->setPosition(m_secondScroll->getLastPagePosition());
        // Only y changes on the way back. x is read after the jump to the last page, so the list
        // moves straight up or down.
        ve::Vec2 start(m_secondScroll->getPositionX(), m_secondScroll->getFirstPagePosition().y);
        auto* hint = ve::Sequence::create(ve::Delay::create(m_hintDelay), ve::MoveTo::create(0.5f, start));
        // The tag marks the hint as a scroll action, so code that looks for actions by that tag
        // finds it as well.
        hint->setTag(WJScrollLayer::kScrollActionTag);
        m_secondScroll->runAction(hint);
    }
    // Cleared even when no hint was played, so a delay applies to one list only and does not carry
    // over to the next.
    m_hintDelay = 0;
}

// Gives -1 for a princess who is not playable and for other categories. In itemPaths that ends the
// loop at once, as 1 > -1, and the list stays empty. The real counts, 18 hair items for princess 3
// and 15 otherwise, lie below kMaxItems, so there the count ends the loop and not the limit of 30.
int SelectUILayer::getHairDressLongDressShortCount(int princess, int sequence) {
    if (!isPlayablePrincess(princess)) return -1;
    if (sequence == ModelStateHair) return princess == 3 ? 18 : 15;
    if (sequence == ModelStateDressLong || sequence == ModelStateDressShort) return 15;
    return -1;
}
