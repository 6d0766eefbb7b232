// The selection panel on the content pack: its lists, opening and closing by touch, the
// first-time scroll hints, the category list's resting places and the timed disabling.
#include <cstdlib>
#include <string>
#include <vector>

#include "ModelTestStage.h"
#include "config/PrincessHairConfig.h"
#include "engine/io/Image.h"
#include "model/ModelState.h"
#include "model/ModelText.h"
#include "model/SelectUILayer.h"
#include "sound/Common.h"
#include "wj/base/WJSprite.h"
#include "wj/scroll/WJScrollItem.h"
#include "wj/scroll/WJVScrollLayer.h"

namespace {

// Builds a selection panel in the stage's scene and checks it through its getters, simulated
// touches and stepped time. A test either opens a category at once with open(), or uses the
// animated calls and advances the driver past their delays. Sounds are checked by key in
// Common::sound, and lists by item count, thumbnail file names or pointer identity. The chosen
// princess and the search paths are shared by the whole process, so a test sets them before it
// builds the list that depends on them.
class SelectUILayerTest : public ModelStageTest {
protected:
    // gtest builds a new fixture for each test, so a princess chosen in one test is back to 1
    // before the next one starts.
    SelectUILayerTest() {
        setenv("VELMORA_AUDIO", "virtual", 1);
        g_selectPrincess = 1;
    }

    // EXPECT_NE is used because gtest's fatal ASSERT macros cannot appear in a function that
    // returns a value. A null panel is therefore reported, kept out of the scene and still
    // returned.
    SelectUILayer* panel(int style) {
        SelectUILayer* made = SelectUILayer::create(style);
        EXPECT_NE(made, nullptr);
        if (made) scene->addChild(made);
        frame();
        return made;
    }
    // Opens category c without any animation.
    void open(SelectUILayer* p, int c) {
        // The category's list is built first, then the frame holding it is shown without a slide,
        // so one frame later the items can be queried.
        p->createSecondScrollLayer(c);
        p->showSecondFrame(false, nullptr);
        frame();
    }
    // Half the content size is the centre in the node's own coordinates: a 100 x 60 node gives
    // (50, 30). The conversion to world space turns it into a point that tap() and drag() can use.
    static ve::Vec2 centreOf(ve::Node* node) {
        return node->convertToWorldSpace(
            ve::Vec2(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f));
    }
    // Needs an open category, since a new panel has no second list and getSecondScroll() is null.
    static std::vector<std::string> thumbnails(SelectUILayer* p) {
        std::vector<std::string> files;
        for (int k = 0; k < p->getSecondScroll()->getItemCount(); ++k)
            files.push_back(p->getSecondScrollItemSprite(k)->getSpriteFileName());
        return files;
    }
    static bool played(const std::string& key) { return Common::sound.hasConParam(key); }
};

TEST_F(SelectUILayerTest, AStartsClosedWithTheCategoriesOfItsStyle) {
    // Each pair holds a style and the number of categories its first list must show.
    const std::vector<std::pair<int, int>> styles = {
        {UIStyleMakeUp, 6}, {UIStyleDressUp, 9}, {UIStyleShow, 5}};
    for (const auto& style : styles) {
        SelectUILayer* p = panel(style.first);
        EXPECT_EQ(p->getFirstScroll()->getItemCount(), style.second);
        EXPECT_FALSE(p->isShowSelectUILayer());
        EXPECT_EQ(p->getCategory(), -1);
        EXPECT_EQ(p->getSecondScroll(), nullptr);
        // Closed, the frame layer is shifted right by the frame's width less 20: a frame 320 wide
        // rests at x = 300. Fully open it rests at zero.
        EXPECT_EQ(p->getFrameLayer()->getPositionX(), p->getFrameSprite()->getContentSize().width - 20);
    }
    // An unknown style yields no panel at all, while a category index past the end yields an empty
    // name. Make-up has six categories, 0 to 5, so 6 is the first index outside.
    EXPECT_EQ(SelectUILayer::create(3), nullptr);
    EXPECT_STREQ(SelectUILayer::categoryName(UIStyleDressUp, 0), "tiara");
    EXPECT_STREQ(SelectUILayer::categoryName(UIStyleShow, 4), "particle");
    EXPECT_STREQ(SelectUILayer::categoryName(UIStyleMakeUp, 6), "");
}

TEST_F(SelectUILayerTest, ListsHoldTheThumbnailsThatExistAndNeverMoreThanThirty) {
    SelectUILayer* p = panel(UIStyleShow);
    open(p, 1); // objects: 12 thumbnails in the pack
    ASSERT_EQ(p->getSecondScroll()->getItemCount(), 12);
    // Items count from 0 but the files count from 1, so item 0 shows thum001.png.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(p->getSecondScrollItemSprite(k)->getSpriteFileName(),
                  modelText("game/04_show/02_object/thum/thum%03i.png", k + 1));
    // Both sides of the valid range 0 to 11 are tried; 12 is the first index past the end. The
    // answer must be null, not the nearest item.
    for (int outside : {-1, -2, 12, 999})
        EXPECT_EQ(p->getSecondScrollItemSprite(outside), nullptr) << outside;

    // 35 decoration thumbnails in a folder in front of the pack: 30 are listed.
    ve::FileUtils::getInstance()->addSearchPath(temp.path(), true);
    ve::Image* image = ve::Image::create();
    // 16 x 16 pixels of four bytes each make 1024 bytes, all with the value 200.
    std::vector<uint8_t> pixels(16 * 16 * 4, 200);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 16, 16));
    // temp.write() makes an empty file and hands back its path, which saveToFile() then fills with
    // the picture.
    for (int i = 1; i <= 35; ++i)
        ASSERT_TRUE(image->saveToFile(
            temp.write(modelText("game/04_show/01_decoration/01_princessNormal/thum/thum%03i.png", i), "")));
    // The panel already exists when the pictures are added. The list is filled when its category
    // opens, so it still finds them.
    open(p, 0);
    EXPECT_EQ(p->getSecondScroll()->getItemCount(), 30);
    EXPECT_EQ(p->getNowModelStateSequence(), 0);
}

TEST_F(SelectUILayerTest, HairListsFollowEachPrincessesHairTable) {
    for (int princess : {1, 3, 4}) {
        // Set before the panel is created and its hair category opened, because the list's
        // contents depend on the chosen princess.
        g_selectPrincess = princess;
        SelectUILayer* p = panel(UIStyleMakeUp);
        open(p, 5);
        int count = SelectUILayer::getHairDressLongDressShortCount(princess, ModelStateHair);
        EXPECT_EQ(count, princess == 3 ? 18 : 15);
        std::vector<std::string> expected;
        // The row number gives the place in the list, but the row's pictureSet gives the file. If
        // row 1 had pictureSet 7, the first item would have to be thum007.png.
        for (int i = 1; i <= count; ++i) {
            auto* row =
                PrincessHairConfig::Tem(modelText("%s:Hair%03i", princessFolderName(princess).c_str(), i));
            ASSERT_NE(row, nullptr);
            expected.push_back(modelText("game/02_makeup/%s/06_hair/thum/thum%03i.png",
                                         princessFolderName(princess).c_str(), row->pictureSet));
        }
        // Comparing whole vectors checks the length, the order and the names together.
        EXPECT_EQ(thumbnails(p), expected) << princess;
        EXPECT_EQ(p->getNowModelStateSequence(), ModelStateHair);

        SelectUILayer* dress = panel(UIStyleDressUp);
        open(dress, 6);
        EXPECT_EQ(dress->getSecondScroll()->getItemCount(), 15);
        EXPECT_EQ(dress->getNowModelStateSequence(), ModelStateDressShort);
    }
    // The count exists only for known princesses and for the hair and dress parts. Princess 2,
    // princess 5 and the eye part all give -1, which callers must not take for an empty list.
    const std::vector<std::vector<int>> counts = {
        // princess, part, count
        {1, ModelStateDressLong, 15}, {3, ModelStateDressShort, 15}, {4, ModelStateHair, 15},
        {2, ModelStateHair, -1},      {1, ModelStateEye, -1},        {5, ModelStateDressLong, -1},
    };
    for (const auto& c : counts) EXPECT_EQ(SelectUILayer::getHairDressLongDressShortCount(c[0], c[1]), c[2]);
}

TEST_F(SelectUILayerTest, ClickingTheOpenCategoryChangesNothing) {
    SelectUILayer* p = panel(UIStyleMakeUp);
    p->showInitSecondFrame(2, 0, nullptr);
    // Half a second is enough for the slide to finish and the category list to take touches again.
    driver.advance(0.5);
    ASSERT_EQ(p->getCategory(), 2);
    WJVScrollLayer* items = p->getSecondScroll();
    items->retain(); // so a rebuilt list cannot take its address
    ve::Vec2 icon = centreOf(p->getFirstScroll()->getItem(2)->getContentNode());
    tap(icon.x, icon.y);
    // The same pointer means the list was kept and not rebuilt; the missing sound shows that the
    // tap was not handled as a change of category.
    EXPECT_EQ(p->getSecondScroll(), items);
    EXPECT_FALSE(played("Game:007"));

    ve::Vec2 other = centreOf(p->getFirstScroll()->getItem(3)->getContentNode());
    tap(other.x, other.y);
    EXPECT_EQ(p->getCategory(), 3);
    EXPECT_NE(p->getSecondScroll(), items);
    // The retain above keeps the replaced list alive for this check. After the release below,
    // items must not be used again.
    EXPECT_EQ(items->getParent(), nullptr);
    items->release();
    EXPECT_TRUE(played("Game:007"));
    // The highlight sits behind the open category's icon.
    EXPECT_EQ(p->getCategoryLight()->getParent(), p->getFirstScroll()->getItem(3)->getContentNode());
    EXPECT_EQ(p->getCategoryLight()->getLocalZOrder(), -1);
}

TEST_F(SelectUILayerTest, TappingOutsideThePanelClosesAnOpenFrame) {
    SelectUILayer* p = panel(UIStyleDressUp);
    tap(300, 300); // closed: nothing
    EXPECT_FALSE(played("Game:006"));

    bool opened = false;
    // The 2 seconds are a delay before anything opens: at 1.9 s there is still no list, at 2.1 s
    // the frame is on its way in. The category list is disabled from the call on, not just from
    // the slide.
    p->showInitSecondFrame(0, 2.0f, [&opened] { opened = true; });
    EXPECT_FALSE(p->getFirstScroll()->isEnabled());
    driver.advance(1.9);
    EXPECT_EQ(p->getSecondScroll(), nullptr);
    driver.advance(0.2);
    EXPECT_TRUE(p->isShowSelectUILayer());
    EXPECT_TRUE(played("Game:005"));
    driver.advance(0.3);
    EXPECT_TRUE(opened);
    EXPECT_EQ(p->getFrameLayer()->getPosition(), ve::Vec2::ZERO);
    EXPECT_TRUE(p->getFirstScroll()->isEnabled()); // 0.4 s after opening began

    tap(300, 300);
    EXPECT_TRUE(played("Game:006"));
    // The panel counts as shown until the slide out has ended. Only then are the category reset to
    // -1 and the highlight taken off its icon.
    EXPECT_TRUE(p->isShowSelectUILayer()); // sliding out
    driver.advance(0.31);
    EXPECT_FALSE(p->isShowSelectUILayer());
    EXPECT_EQ(p->getCategory(), -1);
    EXPECT_EQ(p->getCategoryLight()->getParent(), nullptr);
    EXPECT_EQ(p->getFrameLayer()->getPositionX(), p->getFrameSprite()->getContentSize().width - 20);
}

TEST_F(SelectUILayerTest, TheScrollHintPlaysOncePerStyleAndCategoryInAProcess) {
    // Opens a category in a fresh panel and tells whether its list began at the far end, which is
    // how the hint shows itself.
    auto hintRuns = [this](int style, int category) {
        SelectUILayer* p = panel(style);
        open(p, category);
        WJVScrollLayer* list = p->getSecondScroll();
        // The second condition rules out a list whose position is just the first page moved 20
        // units left, because such a list has not been scrolled vertically.
        bool atEnd = list->getPosition() == list->getLastPagePosition() &&
                     list->getPosition() != list->getFirstPagePosition() + ve::Vec2(-20, 0);
        // Hint or no hint, the list must be back at the height of its first page after 0.6 s.
        driver.advance(0.6);
        EXPECT_EQ(list->getPositionY(), list->getFirstPagePosition().y);
        p->removeFromParent();
        return atEnd;
    };
    // The hint is remembered per pair of style and category: make-up 2 plays once, while make-up 3
    // and dress-up 2 each still have their own turn. After restart() the first pair plays again.
    EXPECT_TRUE(hintRuns(UIStyleMakeUp, 2));
    EXPECT_FALSE(hintRuns(UIStyleMakeUp, 2));
    EXPECT_TRUE(hintRuns(UIStyleMakeUp, 3));
    EXPECT_TRUE(hintRuns(UIStyleDressUp, 2));
    restart();
    EXPECT_TRUE(hintRuns(UIStyleMakeUp, 2));
}

TEST_F(SelectUILayerTest, DraggingTheCategoryListLeavesItAtItsEnds) {
    SelectUILayer* p = panel(UIStyleDressUp);
    WJVScrollLayer* list = p->getFirstScroll();
    // With equal end positions the checks below would pass without any scrolling.
    ASSERT_NE(list->getLastPagePosition(), list->getFirstPagePosition())
        << "the list must be longer than its window";
    ve::Vec2 icon = centreOf(list->getItem(4)->getContentNode());
    drag(icon.x, icon.y, icon.x, icon.y + 80); // up: the list shows its end
    driver.advance(0.4);
    EXPECT_EQ(list->getPosition(), list->getLastPagePosition());
    EXPECT_FALSE(p->isFirstScrollInStartPos());
    EXPECT_EQ(p->getCategory(), -1); // a drag opens nothing

    // The list has moved, so the icon's centre must be worked out again before the next drag.
    icon = centreOf(list->getItem(4)->getContentNode());
    drag(icon.x, icon.y, icon.x, icon.y - 80);
    driver.advance(0.4);
    EXPECT_EQ(list->getPosition(), list->getFirstPagePosition());
    EXPECT_TRUE(p->isFirstScrollInStartPos());
}

TEST_F(SelectUILayerTest, ALaterDisableIsNeverUndoneByAnEarlierTimedReturn) {
    SelectUILayer* p = panel(UIStyleMakeUp);
    // The time asks for the opposite state later: disabled now, enabled after 0.4 s. The second
    // call has no return time and must also cancel the pending one, or the buttons would be
    // enabled again at 0.4 s.
    p->setAllKindsButtonEnabled(false, 0.4f);
    p->setAllKindsButtonEnabled(false, 0);
    driver.advance(0.5);
    EXPECT_FALSE(p->getFirstScroll()->isEnabled());
    EXPECT_FALSE(p->getTouchLayer()->isEnabled());

    p->setAllKindsButtonEnabled(true, 0.4f);
    EXPECT_TRUE(p->getFirstScroll()->isEnabled());
    driver.advance(0.5);
    EXPECT_FALSE(p->getFirstScroll()->isEnabled()); // the opposite state, later
    EXPECT_FALSE(p->getTouchLayer()->isEnabled());
}

TEST_F(SelectUILayerTest, StyleChangesKeepTheHighlightsAlive) {
    SelectUILayer* p = panel(UIStyleMakeUp);
    open(p, 1);
    // Selecting an item moves the highlight under that item's sprite, at z-order -1 so that it is
    // drawn behind the picture.
    p->setVisbleWithSelectStateLight(3, true);
    WJSprite* itemLight = p->getItemLight();
    ASSERT_NE(itemLight, nullptr);
    EXPECT_EQ(itemLight->getParent(), p->getSecondScrollItemSprite(3));
    EXPECT_EQ(itemLight->getLocalZOrder(), -1);
    p->setVisbleWithSelectStateLight(99, true); // no such item: nothing moves
    EXPECT_EQ(itemLight->getParent(), p->getSecondScrollItemSprite(3));
    p->setVisbleWithSelectStateLight(3, false);
    EXPECT_FALSE(itemLight->isVisible());

    WJSprite* categoryLight = p->getCategoryLight();
    bool switched = false;
    p->changeSelectUIStyle(UIStyleDressUp, true, [&switched] { switched = true; });
    // This call passes no callback. Had it replaced the pending change, switched would stay false
    // below.
    p->changeSelectUIStyle(UIStyleDressUp, true, nullptr); // the same style again: nothing
    driver.advance(0.45);
    EXPECT_EQ(p->getUIStyle(), UIStyleDressUp);
    EXPECT_EQ(p->getFirstScroll()->getItemCount(), 9);
    EXPECT_EQ(p->getCategory(), 0);
    // The category list was rebuilt for the new style, yet the highlight is the same object, now
    // attached to an icon of the new list.
    EXPECT_EQ(p->getCategoryLight(), categoryLight);
    EXPECT_EQ(categoryLight->getParent(), p->getFirstScroll()->getItem(0)->getContentNode());
    EXPECT_EQ(p->getFirstScroll()->getPosition(), p->getFirstScroll()->getLastPagePosition());
    driver.advance(0.35);
    EXPECT_TRUE(switched);
    EXPECT_TRUE(p->isShowSelectUILayer());

    // Two changes while the frame closes: the later one wins, once.
    int shows = 0;
    // The two callbacks add different amounts so the total tells them apart: 10 means only the
    // later one ran, once; 1 would mean the earlier one, 11 both.
    p->changeSelectUIStyle(UIStyleShow, false, [&shows] { shows += 1; });
    driver.advance(0.1);
    p->changeSelectUIStyle(UIStyleMakeUp, false, [&shows] { shows += 10; });
    EXPECT_EQ(p->getUIStyle(), UIStyleDressUp); // the open category is still a dress-up one
    EXPECT_EQ(p->getNowModelStateSequence(), ModelStateTiara);
    driver.advance(1.0);
    EXPECT_EQ(p->getUIStyle(), UIStyleMakeUp);
    EXPECT_EQ(p->getFirstScroll()->getItemCount(), 6);
    EXPECT_EQ(shows, 10);
    // Returns to dress-up, whose nine categories are 0 to 8, so that 9 below is the first index
    // outside.
    p->changeSelectUIStyle(UIStyleDressUp, false, nullptr);
    driver.advance(1.0);

    p->createSecondScrollLayer(9); // past the dress-up categories: ignored
    EXPECT_EQ(p->getCategory(), 0);
    p->setVisbleWithSelectStateLight(0, true);
    // itemLight was fetched before the style changes, so this also shows that the item highlight
    // outlived every list it was attached to.
    EXPECT_EQ(itemLight->getParent(), p->getSecondScrollItemSprite(0));
}

} // namespace
