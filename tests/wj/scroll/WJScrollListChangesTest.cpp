// Scroll lists that change and are decorated: animated insertion and removal with their
// timers, lists from a layout's children, limits, lazy loading, pausing, backgrounds and
// the page dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScrollTestSupport.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "wj/scroll/WJTrackBar.h"

namespace {

using ve::Rect;
using ve::TouchPhase;
using ve::Vec2;

// Gives its tests three real picture files, reachable by bare name. The sizes matter: the dot
// tests take 12, the larger dot width, as the room for one dot, and the thumbnail's 40 x 30 is the
// base of the scaled cell sizes.
class ScrollPicturesTest : public ScrollTest {
protected:
    // The files are written through a void helper because ASSERT macros return from the function
    // they stand in, which a constructor does not allow.
    ScrollPicturesTest() {
        picture("dot.png", 10, 10);
        picture("dot_on.png", 12, 12);
        picture("thumb.png", 40, 30);
        ve::FileUtils::getInstance()->addSearchPath(temp.path(), true);
    }
    void picture(const std::string& name, int width, int height) {
        // Four bytes a pixel, each 200, so the picture is an even grey with an alpha of 200 as
        // well.
        std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 200);
        // Made with new, so this function owns the reference and gives it back with release once
        // the file is written.
        ve::Image* image = new ve::Image();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), width, height));
        ASSERT_TRUE(image->saveToFile(temp.file(name)));
        image->release();
    }
};

// An insertion has two stages. The list's books change at once: count, order, tags and the
// returned target. The node joins the list and the neighbours move only after the delay, and the
// callback comes at the end of the slide. Each case runs on a fresh list of three cells of 100.
TEST_F(ScrollTest, InsertionSlidesLaterItemsAndLandsOnTheTimer) {
    const struct {
        int asked;
        int index;
        float targetX;
    } cases[] = {
        {99, 3, 350}, // past the end: appended, its right edge at the end of the cells
        {-4, 0, 50},  // before the start: first, its left edge at the window start
        {1, 1, 150},  // between: the middle of its cell
    };
    for (const auto& c : cases) {
        auto* list = makeList<WJHScrollLayer>(3, 100, Rect(0, 0, 300, 100));
        std::vector<float> before;
        // The old places are kept because the later check is relative: an item behind the
        // insertion must end exactly one cell, 100, farther along.
        for (int i = 0; i < 3; ++i) before.push_back(list->getItem(i)->getContentNode()->getPositionX());
        WJScrollItem* item = box(100, 100);
        ve::Node* node = item->getContentNode();
        // A horizontal list may set x only. The odd height of 42 has to come back in the target
        // and in the final position.
        node->setPositionY(42);
        int done = 0;
        // The counter is static and shared by the lists, so the expected key is taken relative to
        // its present value. It must be read before the insertion, which uses up the next number.
        int keyNumber = WJScrollLayer::s_scheduleNo + 1;
        // The duration is 0.2 and the delay 0.1. The callback adds one only when it is handed this
        // very list, so a wrong argument fails the count just as a missing or repeated call does.
        Vec2 target = list->insertItem(
            c.asked, item, 0.2f, [&](ve::Node* layer) { done += layer == list; }, 0.1f);
        EXPECT_EQ(target, Vec2(c.targetX, 42)) << c.asked;
        EXPECT_TRUE(list->isScheduled("scrollInsertItemKey" + std::to_string(keyNumber)));
        ASSERT_EQ(list->getItemCount(), 4);
        EXPECT_EQ(list->getItem(c.index), item);
        // Tags follow the index and are already renumbered here, before anything has moved on
        // screen.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(list->getItem(i)->getContentNode()->getTag(), i) << c.asked;

        driver.advance(0.1); // the delay: nothing has moved yet
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_EQ(done, 0);
        // Together with the delay 0.35 seconds have now passed, beyond the 0.3 that delay and
        // slide need. The spare time would also show a callback that fires twice.
        driver.advance(0.25);
        EXPECT_EQ(done, 1) << c.asked;
        EXPECT_EQ(node->getParent(), list);
        EXPECT_EQ(node->getPosition(), target);
        for (int i = 0; i < 3; ++i) {
            // Maps an old index to its new one. With an insertion at 1, old item 0 stays 0 and
            // unshifted, while old item 1 is now 2 and stands 100 farther on.
            int now = i < c.index ? i : i + 1;
            ve::Node* other = list->getItem(now)->getContentNode();
            float shift = i < c.index ? 0 : 100;
            EXPECT_NEAR(other->getPositionX(), before[static_cast<size_t>(i)] + shift, 0.01)
                << c.asked << " " << i;
            // The saved position has to move along with the node; otherwise it would still name
            // the place from before the insertion.
            EXPECT_EQ(list->getItem(now)->getContentBase()->getSavedPosition(), other->getPosition());
        }
        EXPECT_FLOAT_EQ(list->getContentWidth(), 400);
        // The list leaves the scene so that the next case has the driver and the scene to itself.
        list->removeFromParent();
    }
}

// Each way of naming an item is tried with something the list does not hold: an index past the
// end, a negative one, a foreign item, a foreign node and null. The callback must stay silent too,
// so a caller cannot count on it when nothing was removed.
TEST_F(ScrollTest, RemovalOutOfRangeDoesNothing) {
    auto* list = makeList<WJHScrollLayer>(3, 100, Rect(0, 0, 300, 100));
    WJScrollItem* stranger = box(10, 10);
    int calls = 0;
    auto count = [&](ve::Node*) { ++calls; };
    list->removeItem(5, 0.2f, true, count);
    list->removeItem(-1, 0.2f, true, count);
    list->removeItem(stranger, 0.2f, true, count);
    list->removeItem(stranger->getContentNode(), 0.2f, true, count);
    // The cast picks the overload for nodes; a bare nullptr would fit the one for items just as
    // well and would not compile.
    list->removeItem(static_cast<ve::Node*>(nullptr), 0.2f, true, count);
    driver.advance(0.5);
    EXPECT_EQ(list->getItemCount(), 3);
    EXPECT_EQ(calls, 0);
    // A counter still at zero shows that no timer was started, not merely that one ran without
    // effect.
    EXPECT_EQ(WJScrollLayer::s_scheduleNo, 0);
}

// Removal, like insertion, updates count, tags and children at once and then closes the gap over
// time. With the second of four cells gone, the third item slides one cell back to 150 and the
// content shrinks from 400 to 300.
TEST_F(ScrollTest, RemovalClosesTheGap) {
    auto* list = makeList<WJHScrollLayer>(4, 100, Rect(0, 0, 300, 100));
    ve::Node* first = list->getItem(0)->getContentNode();
    ve::Node* third = list->getItem(2)->getContentNode();
    int calls = 0;
    list->removeItem(list->getItem(1)->getContentNode(), 0.2f, true, [&](ve::Node*) { ++calls; });
    ASSERT_EQ(list->getItemCount(), 3);
    EXPECT_EQ(third->getTag(), 1);
    EXPECT_EQ(list->getChildrenCount(), 3u);
    // Half of the 0.2 seconds: the item has long been out of the list, but the callback waits for
    // the end of the slide.
    driver.advance(0.1);
    EXPECT_EQ(calls, 0);
    driver.advance(0.15);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(first->getPositionX(), 50);
    EXPECT_NEAR(third->getPositionX(), 150, 0.01);
    EXPECT_FLOAT_EQ(list->getContentWidth(), 300);
    // Kept without its node: the node stays where it was.
    ve::Node* last = list->getItem(2)->getContentNode();
    // With false as the third argument only the list's entry goes. The node remains a child, so
    // the number of children and the number of items may differ afterwards.
    list->removeItem(2, 0, false);
    EXPECT_EQ(last->getParent(), list);
    EXPECT_EQ(list->getItemCount(), 2);
}

// Builds a list from children already placed in a layout. Order, cells and window must come from
// the children's positions and from the list's own place and size, in both directions.
TEST_F(ScrollTest, LayoutChildrenBecomeItemsInReadingOrder) {
    for (bool horizontal : {true, false}) {
        // Both branches are cast to the base class because the conditional operator needs one
        // common type.
        WJScrollLayer* list = horizontal ? static_cast<WJScrollLayer*>(WJHScrollLayer::create())
                                         : static_cast<WJScrollLayer*>(WJVScrollLayer::create());
        list->setContentSize(ve::Size(horizontal ? 300 : 100, horizontal ? 100 : 300));
        list->setPosition(40, 20);
        ve::Node* plain = ve::Node::create();
        list->addChild(plain);
        // Boxes of 80 anchored in their middle, added out of order; cells reach halfway to
        // their neighbours.
        const float at[] = {150, 50, 250};
        // Held in the order of adding, so nodes[1], at 50, is the one expected first, then
        // nodes[0] at 150 and nodes[2] at 250. In the vertical list 300 - p turns these into
        // heights 250, 150 and 50, read from the top down.
        std::vector<ve::Node*> nodes;
        for (float p : at) {
            ve::Node* node = box(80, 80)->getContentNode();
            node->setPosition(horizontal ? Vec2(p, 50) : Vec2(50, 300 - p));
            list->addChild(node);
            nodes.push_back(node);
        }
        // The bare node lies ahead of the boxes in either direction. If it were taken for an item
        // it would come first and upset both the count and the order.
        plain->setPosition(horizontal ? Vec2(-50, 0) : Vec2(0, 350));
        list->initWithSubNodes(true);

        EXPECT_TRUE(list->isBuiltFromSubNodes());
        EXPECT_EQ(list->getScrollRect(), Rect(40, 20, horizontal ? 300 : 100, horizontal ? 100 : 300));
        EXPECT_TRUE(list->isClipAreaEnabled());
        ASSERT_EQ(list->getItemCount(), 3) << horizontal;
        const ve::Node* inOrder[] = {nodes[1], nodes[0], nodes[2]};
        // Boxes of 80 at 50, 150 and 250 span 10..90, 110..190 and 210..290. The borders fall
        // halfway, at 100 and 200, so the first two cells measure 100. The last ends at its box's
        // own edge, 290, and measures 90, which gives the total of 290 below.
        const float cells[] = {100, 100, 90};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(list->getItem(i)->getContentNode(), inOrder[i]) << horizontal << " " << i;
            EXPECT_EQ(inOrder[i]->getTag(), i);
            WJScrollItem* item = list->getItem(i);
            EXPECT_FLOAT_EQ(horizontal ? item->getCellWidth() : item->getCellHeight(), cells[i])
                << horizontal << " " << i;
        }
        EXPECT_FLOAT_EQ(horizontal ? list->getContentWidth() : list->getContentHeight(), 290);
        EXPECT_EQ(list->getFirstPagePosition(), Vec2(40, 20));
        // A content of 290 fits into the window of 300, hence a single page.
        EXPECT_EQ(list->getPageCount(), 1);
    }
}

// Ten cells of 100 in a window of 300 can travel 700. The extra 20 before the first and 30 after
// the last item widen this to -730..20. A vertical list runs the other way, so its limits are the
// same numbers with their signs changed.
TEST_F(ScrollTest, LimitsWithExtraTravel) {
    const struct {
        bool horizontal;
        float minPos;
        float maxPos;
    } cases[] = {{true, -730, 20}, {false, -20, 730}};
    for (const auto& c : cases) {
        WJScrollLayer* list =
            c.horizontal
                ? static_cast<WJScrollLayer*>(makeList<WJHScrollLayer>(10, 100, Rect(0, 0, 300, 100)))
                : makeList<WJVScrollLayer>(10, 100, Rect(0, 0, 100, 300));
        list->setScrollFirstLastSpace(20, 30);
        EXPECT_FLOAT_EQ(list->getMinPosition(), c.minPos);
        // The extra space is no part of an item's own scroll position: the third item ends at 300,
        // and that is the distance, without the 20.
        EXPECT_FLOAT_EQ(list->getMaxPosition(), c.maxPos);
        // Bringing the third item's end to the window start.
        EXPECT_FLOAT_EQ(list->getItemScrollPosition(2), c.horizontal ? -300 : 300);
        // The end of a free list is its last page position, reached at once and settled.
        stops = 0;
        list->showLast(true, false);
        Vec2 last = list->getLastPagePosition();
        EXPECT_EQ(list->getPosition(), last);
        EXPECT_FLOAT_EQ(c.horizontal ? last.x : last.y, c.horizontal ? c.minPos : c.maxPos);
        EXPECT_EQ(stops, 1);
        list->removeFromParent();
    }
}

// Twelve cells of 100 in a window of 300 make four pages of three items. A page shows itself and
// the page on either side where there is one: page 2 shows items 3 to 11, while page 3, the last,
// has one neighbour and shows 6 to 11.
TEST_F(ScrollTest, LazyListsShowTheCurrentPageAndItsNeighbours) {
    auto* list = WJHScrollLayer::create();
    list->initWithItems(boxes(12, 100, 100), Rect(0, 0, 300, 100), nullptr, true, 255, ve::Color3B::WHITE,
                        false, false, false, 0, 0);
    scene->addChild(list); // entering shows the first page
    auto shown = [&] {
        std::vector<int> visible;
        for (int i = 0; i < list->getItemCount(); ++i)
            if (list->getItem(i)->getContentNode()->isVisible()) visible.push_back(i);
        return visible;
    };
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    list->showPage(2, true, false);
    EXPECT_EQ(shown(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    list->showPage(3, true, false);
    EXPECT_EQ(shown(), (std::vector<int>{6, 7, 8, 9, 10, 11}));
    // This call leaves out the neighbours, so page 1 is left with its own three items.
    list->showPageAndHideOther(1);
    EXPECT_EQ(shown(), (std::vector<int>{3, 4, 5}));
}

TEST_F(ScrollTest, PausedListsIgnoreTheFingerUntilATenthAfterResuming) {
    auto* list = makeList<WJHScrollLayer>(10, 100, Rect(0, 0, 300, 100));
    driver.step(ve::FrameDriver::FRAME_TIME);
    list->pauseScroll();
    EXPECT_TRUE(list->isScrollPaused());
    drag(Vec2(200, 50), Vec2(100, 50), 400);
    EXPECT_FLOAT_EQ(list->getPositionX(), 0);
    list->resumeScroll();
    driver.advance(0.05);
    EXPECT_TRUE(list->isScrollPaused());
    // The first 0.05 seconds were not enough; the extra frame makes sure that the timer of a tenth
    // has run out despite rounding in the steps.
    driver.advance(0.05 + ve::FrameDriver::FRAME_TIME);
    EXPECT_FALSE(list->isScrollPaused());
    // Resuming gives back the list's own direction and must not switch on the other one.
    EXPECT_TRUE(list->getHorizontalMove());
    EXPECT_FALSE(list->getVerticalMove());
    drag(Vec2(200, 50), Vec2(100, 50), 400);
    EXPECT_FLOAT_EQ(list->getPositionX(), -100);
}

// A list holds one background of its own at a time, while one that comes from a layout is found by
// its tag and held still against the scrolling.
TEST_F(ScrollTest, BackgroundsStayBehindAndLayoutBackgroundsStayPut) {
    auto* list = makeList<WJHScrollLayer>(10, 100, Rect(0, 0, 300, 100));
    WJSprite* first = WJSprite::create();
    WJSprite* second = WJSprite::create();
    list->setBackground(first, 5, 6);
    list->setBackground(second, 7, 8);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), list);
    EXPECT_EQ(second->getLocalZOrder(), -1000);
    EXPECT_EQ(second->getPosition(), Vec2(7, 8));

    // The background it already has, given again, stays as it is: on stage, kept, still acting.
    driver.step(ve::FrameDriver::FRAME_TIME); // the pool no longer holds it
    second->runAction(ve::RepeatForever::create(ve::RotateBy::create(1, 90)));
    // Compared before and after the repeated call, the count would reveal a reference taken twice
    // or one given up.
    unsigned int references = second->getReferenceCount();
    list->setBackground(second, 7, 8);
    EXPECT_EQ(second->getParent(), list);
    EXPECT_EQ(second->getReferenceCount(), references);
    EXPECT_EQ(second->getNumberOfRunningActions(), 1u);

    ve::Node* drawn = ve::Node::create();
    drawn->setTag(WJScrollLayer::kLayoutBackgroundTag);
    list->getProtectedNode()->addChild(drawn);
    list->lockLayerJsonBackground();
    list->setPositionX(-120);
    driver.step(ve::FrameDriver::FRAME_TIME);
    // The list moved 120 to the left, so the background has to move 120 to the right within it to
    // stay at the same place on screen.
    EXPECT_EQ(drawn->getPosition(), Vec2(150 + 120, 50)); // the window's centre, seen from the moved list
}

TEST_F(ScrollTest, ScrollRectMovesTheWindowAndClips) {
    auto* list = makeList<WJVScrollLayer>(10, 100, Rect(0, 0, 100, 300));
    // Puts the list 80 outside its limits, so that the new window also has something to settle.
    list->setPositionY(-80); // before the start
    list->setScrollRect(Rect(10, 10, 100, 200));
    EXPECT_TRUE(list->isClipAreaEnabled());
    EXPECT_EQ(list->getTouchRect(), Rect(10, 10, 100, 200));
    EXPECT_EQ(list->getCustomizeTouchRect(), Rect(10, 10, 100, 200));
    driver.advance(0.2 + ve::FrameDriver::FRAME_TIME);
    EXPECT_FLOAT_EQ(list->getPositionY(), 0); // settled back inside
}

// A file that cannot be loaded is left out, and the tags count the items made, so they run 0, 1
// without a hole. Cells take the scaled size: 40 x 30 times 1.5 is 60 x 45.
TEST_F(ScrollPicturesTest, ItemsFromPictureFiles) {
    auto items = WJScrollItem::create({"thumb.png", "missing.png", "thumb.png"}, 140, 62, 1.5f);
    ASSERT_EQ(items.size(), 2u);
    for (size_t i = 0; i < items.size(); ++i) {
        ve::Node* node = items[i]->getContentNode();
        EXPECT_EQ(node->getTag(), static_cast<int>(i));
        EXPECT_EQ(node->getPosition(), Vec2(140, 62));
        EXPECT_FLOAT_EQ(node->getScale(), 1.5f);
        EXPECT_FLOAT_EQ(items[i]->getCellWidth(), 60);
        EXPECT_FLOAT_EQ(items[i]->getCellHeight(), 45);
    }
}

// One page needs no dots, so the bar is hidden. It still holds a count of at least one, which is
// why the expected 0 is raised to 1 below.
TEST_F(ScrollPicturesTest, PageDotsOnlyForSeveralPages) {
    const struct {
        int items;
        bool visible;
        int count;
    } cases[] = {{3, false, 0}, {9, true, 3}};
    for (const auto& c : cases) {
        auto* list = makeList<WJHScrollLayer>(c.items, 100, Rect(0, 0, 300, 100));
        list->setPageMode(true);
        WJTrackBar* bar = WJTrackBar::create();
        bar->setSpriteFile("dot.png", "dot_on.png", 1.0f, 4);
        list->setPageChangedTrackbar(bar);
        EXPECT_EQ(bar->isVisible(), c.visible) << c.items;
        EXPECT_EQ(bar->getCount(), std::max(c.count, 1)) << c.items;
        // A new count alone would select dot 1; the list has to set the bar to its own current
        // page afterwards.
        EXPECT_EQ(bar->getSelectedIndex(), 0);
        if (c.count > 1) {
            // Three dots of 12 and two gaps of 4 make 44.
            EXPECT_EQ(bar->getContentSize(), ve::Size(12 * 3 + 2 * 4, 12));
            list->showPage(2, true, false);
            EXPECT_EQ(bar->getSelectedIndex(), 2);
            // Children are tagged with their index. The plain dot of the current page is hidden
            // while the others show, and dot 2 starts at 2 x (12 + 4) = 32.
            EXPECT_FALSE(bar->getChildByTag(2)->isVisible());
            EXPECT_TRUE(bar->getChildByTag(0)->isVisible());
            EXPECT_EQ(bar->getChildByTag(2)->getPosition(), Vec2(32, 0));
        }
        list->removeFromParent();
    }
}

TEST_F(ScrollPicturesTest, TrackBarIgnoresOutOfRangeIndices) {
    WJTrackBar* bar = WJTrackBar::create();
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(bar->isIgnoreAnchorPointForPosition());
    bar->setCount(0);
    EXPECT_EQ(bar->getCount(), 0);
    // The factor of 2 widens the room of each dot from 12 to 24 and leaves the height at 12, so
    // four dots take 96 x 12.
    bar->setSpriteFile("dot.png", "dot_on.png", 2.0f, 0);
    bar->setCount(4);
    EXPECT_EQ(bar->getSelectedIndex(), 1); // a new count selects dot 1
    EXPECT_EQ(bar->getContentSize(), ve::Size(24 * 4, 12));
    // With four dots the valid indices are 0 to 3. Both 4 and -1 lie just outside and leave the
    // selection as it was.
    bar->setSelectIndex(4);
    bar->setSelectIndex(-1);
    EXPECT_EQ(bar->getSelectedIndex(), 1);
    bar->setSelectIndex(3);
    // Moving the selection shows the earlier dot again and hides the new one; leaving out the
    // first step would lose a dot with each change.
    EXPECT_TRUE(bar->getChildByTag(1)->isVisible());
    EXPECT_FALSE(bar->getChildByTag(3)->isVisible());
}

} // namespace
