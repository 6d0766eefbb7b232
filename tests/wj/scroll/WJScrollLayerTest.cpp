// Scroll lists on stage: layout, page counts, drags with the rubber band, throws and
// bounces, hard limits, page views and item clicks, all driven by synthetic fingers on
// the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScrollTestSupport.h"

namespace {

using ve::Rect;
using ve::TouchPhase;
using ve::Vec2;

// Drives horizontal and vertical scroll lists through layout, dragging, throwing, paging, clicking
// and selection. Tests of pure layout call initWithItems on a list that is not on stage; the
// others put one in the running scene, feed it finger events and advance the manual clock until
// its movement has ended. Positions are offsets of the list itself: a horizontal list moves
// towards negative x to show later items, a vertical one towards positive y. A shared counter
// records the reports that scrolling has stopped, and tests clear it before the movement they
// measure.
TEST_F(ScrollTest, HorizontalItemsAreLaidOutLeftToRight) {
    auto* list = WJHScrollLayer::create();
    auto items = boxes(4, 100, 80);
    items[1]->getContentNode()->setPositionY(33);
    // The last two numbers are the spacing and the offset of the first item. Item 2 is therefore
    // centred at 20 + 5 + 200 + 50 = 275.
    list->initWithItems(items, Rect(20, 10, 300, 80), nullptr, false, 255, ve::Color3B::WHITE, false, false,
                        false, 0, 5);
    for (int i = 0; i < 4; ++i) {
        ve::Node* node = list->getItem(i)->getContentNode();
        // The tag is the item's index. Click handlers use it to tell which item was hit.
        EXPECT_EQ(node->getTag(), i);
        EXPECT_EQ(node->getParent(), list);
        // Anchored in the middle: cell start + half a cell, from the window start + first offset.
        EXPECT_FLOAT_EQ(node->getPositionX(), 20 + 5 + 100 * i + 50) << i;
    }
    EXPECT_FLOAT_EQ(list->getItem(1)->getContentNode()->getPositionY(), 33); // across the axis: kept
    // Four cells of 100; the first offset of 5 is not part of the content width.
    EXPECT_FLOAT_EQ(list->getContentWidth(), 400);
    EXPECT_FLOAT_EQ(list->getContentHeight(), 80);
    // With no touch rectangle given, the window itself takes that role.
    EXPECT_EQ(list->getTouchRect(), Rect(20, 10, 300, 80));
    EXPECT_EQ(list->getSelectedItem(), -1);
    EXPECT_EQ(list->getPreSelectedItem(), -2);
}

TEST_F(ScrollTest, VerticalItemsRunTopDownAndSpacingAnchorsThemAtTheTop) {
    auto* list = WJVScrollLayer::create();
    list->initWithItems(boxes(3, 100, 60), Rect(0, 0, 100, 300), nullptr, false, 180,
                        ve::Color3B(166, 166, 166), true, false, true, 10, 20);
    for (int i = 0; i < 3; ++i) {
        ve::Node* node = list->getItem(i)->getContentNode();
        EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 1)) << i;
        // The step is cell plus spacing, 60 + 10 = 70, counted down from the window's top less the
        // first offset: 280, 210, 140. With spacing the nodes are anchored at their top edge, so
        // no half cell is subtracted.
        EXPECT_FLOAT_EQ(node->getPositionY(), 300 - 20 - 70 * i) << i;
        WJBase* base = list->getItem(i)->getContentBase();
        EXPECT_FALSE(base->getTouchSwallowsTouches());
        EXPECT_TRUE(base->isClickAble());
        EXPECT_EQ(base->getEffectOpacity(), 180);
    }
    // 3 × 70 = 210: the spacing after the last item counts, the first offset of 20 does not.
    EXPECT_FLOAT_EQ(list->getContentHeight(), 210);
    EXPECT_TRUE(list->isClipAreaEnabled());
    EXPECT_TRUE(list->getVerticalMove());
    EXPECT_FALSE(list->getHorizontalMove());
}

TEST_F(ScrollTest, PageCounts) {
    const struct {
        int items;
        float cell;
        float window;
        // Pages are rounded up, but a small excess is forgiven: 1.04 windows stay one page, while
        // 1.06 already need a second and 3.33 need four.
        float pages;
    } cases[] = {
        {4, 26, 100, 1},   // 1.04 windows
        {2, 53, 100, 2},   // 1.06 windows
        {10, 100, 300, 4}, // 3.33 windows
        {0, 100, 300, 0},  // nothing to show
        {3, 100, 0, 0},    // a window of no width
    };
    for (const auto& c : cases) {
        auto* list = WJHScrollLayer::create();
        list->initWithItems(boxes(c.items, c.cell, 50), Rect(0, 0, c.window, 50), nullptr, false, 255,
                            ve::Color3B::WHITE, false, false, false, 0, 0);
        EXPECT_EQ(list->getPageCount(), c.pages) << c.items << " x " << c.cell << " in " << c.window;
        // Page queries never divide by nothing and never leave page 0 of an empty list.
        list->showPage(3, false, false);
        // These cases have no items or no width, so there is no page to go to. The request for
        // page 3 above must have left the list at page 0.
        if (c.pages == 0) {
            EXPECT_EQ(list->getCurrentPage(), 0);
            EXPECT_EQ(list->getPageFromPosition(-250), 0);
        }
    }
}

TEST_F(ScrollTest, ThrowsAfterQuickFlicks) {
    const struct {
        const char* name;
        float travel;
        double ms;
        float end;
        // Set when the list reports its stop on finger up, with no ease to wait for. The slow drag
        // of 40 does not travel on, yet its report still comes after the ease.
        bool stoppedAtOnce;
    } cases[] = {
        {"flick of 40 at 150 ms throws 40 more", -40, 150, -580, false},
        {"the same at 250 ms only settles", -40, 250, -540, false},
        {"a flick of 25 never throws", -25, 20, -525, true},
    };
    for (const auto& c : cases) {
        auto* list = makeList<WJHScrollLayer>(20, 100, Rect(0, 0, 300, 100));
        driver.step(ve::FrameDriver::FRAME_TIME);
        // 20 cells of 100 in a window of 300 give a range from -1700 to 0, so at -500 neither end
        // influences the result.
        list->setPositionX(-500);
        stops = 0;
        drag(Vec2(200, 50), Vec2(200 + c.travel, 50), c.ms);
        EXPECT_FLOAT_EQ(list->getPositionX(), -500 + c.travel) << c.name; // followed the finger
        EXPECT_EQ(stops, c.stoppedAtOnce ? 1 : 0) << c.name;
        driver.advance(0.15);
        if (!c.stoppedAtOnce) {
            EXPECT_EQ(stops, 0) << c.name; // the 0.3 s ease is still running
        }
        // Together with the 0.15 s before, this passes the end of the 0.3 s ease, so the final
        // position and the single report can be checked.
        driver.advance(0.2);
        EXPECT_NEAR(list->getPositionX(), c.end, 0.01) << c.name;
        EXPECT_EQ(stops, 1) << c.name;
        // The list is taken off the stage so that the fingers of the next case meet just one list.
        list->removeFromParent();
    }
}

TEST_F(ScrollTest, ThrowPastTheEndBouncesUnlessLimited) {
    // Limits [-1700, 0]. Fast flicks (50 ms, k = 4) past either end.
    const struct {
        bool limit;
        float startX;
        float travel;
        float afterDrag;
        float farthest; // the farthest point beyond the end the list reaches
        float end;
    } cases[] = {
        {false, 0, 60, 60, 60, 0},                // already beyond: overshoot point 50 is on the way back
        {false, -1690, -40, -1730, -1750, -1700}, // 50 beyond the end, then back
        {true, 0, 60, 0, 0, 0},                   // the drag is held at the end, no overshoot
        {true, -1690, -40, -1700, -1700, -1700},
    };
    for (const auto& c : cases) {
        auto* list = makeList<WJHScrollLayer>(20, 100, Rect(0, 0, 300, 100));
        driver.step(ve::FrameDriver::FRAME_TIME);
        // Both allowances are 0, so the list may not pass either end, not even during the drag.
        if (c.limit) list->setLimitScroll(true, 0, 0);
        list->setPositionX(c.startX);
        stops = 0;
        drag(Vec2(150, 50), Vec2(150 + c.travel, 50), 50);
        EXPECT_FLOAT_EQ(list->getPositionX(), c.afterDrag) << c.limit << " " << c.startX;
        float farthest = list->getPositionX();
        // The overshoot is over by the time the list rests, so the position is sampled after each
        // frame and the extreme kept.
        for (int f = 0; f < 30; ++f) {
            driver.step(ve::FrameDriver::FRAME_TIME);
            float x = list->getPositionX();
            // A positive travel leaves the range above 0 and a negative one below -1700, so the
            // sign decides whether the farthest point is a maximum or a minimum.
            farthest = c.travel > 0 ? std::max(farthest, x) : std::min(farthest, x);
        }
        EXPECT_NEAR(farthest, c.farthest, 0.01) << c.limit << " " << c.startX;
        EXPECT_NEAR(list->getPositionX(), c.end, 0.01) << c.limit << " " << c.startX;
        // Going out beyond the end and coming back count as one movement with one report.
        EXPECT_EQ(stops, 1);
        list->removeFromParent();
    }
}

TEST_F(ScrollTest, RubberBandStiffensAndReturnsInAFifthOfASecond) {
    auto* list = makeList<WJHScrollLayer>(20, 100, Rect(0, 0, 300, 100));
    driver.step(ve::FrameDriver::FRAME_TIME);
    finger(TouchPhase::Began, Vec2(100, 50), ve::FrameDriver::FRAME_TIME);
    finger(TouchPhase::Moved, Vec2(200, 50), 0.1);
    EXPECT_FLOAT_EQ(list->getPositionX(), 100); // from inside, the finger is followed
    finger(TouchPhase::Moved, Vec2(230, 50), 0.1);
    // Outside the range a move is scaled by 50 / (50 + distance), with the distance taken before
    // the move: 30 × 50 / 150 = 10, which brings 100 to 110. The next move starts from 110 and
    // adds 30 × 50 / 160 = 9.375.
    EXPECT_FLOAT_EQ(list->getPositionX(), 110); // 100 out: a third of the travel
    finger(TouchPhase::Moved, Vec2(260, 50), 0.1);
    EXPECT_FLOAT_EQ(list->getPositionX(), 110 + 30 * 50.0f / 160); // farther out, stiffer
    finger(TouchPhase::Ended, Vec2(260, 50), 0.1);
    stops = 0;
    driver.advance(0.1);
    EXPECT_GT(list->getPositionX(), 0);
    EXPECT_EQ(stops, 0);
    // This completes the 0.2 s of the return; the extra frame makes sure that the last step has
    // been taken.
    driver.advance(0.1 + ve::FrameDriver::FRAME_TIME);
    EXPECT_FLOAT_EQ(list->getPositionX(), 0);
    EXPECT_EQ(stops, 1);
}

TEST_F(ScrollTest, HardLimitsStopTheDragAtBothEnds) {
    auto* list = makeList<WJVScrollLayer>(10, 100, Rect(0, 0, 100, 300));
    driver.step(ve::FrameDriver::FRAME_TIME);
    // The two numbers are the allowances before the first item and after the last. Content of 1000
    // in a window of 300 ends at 700, so a drag may reach 720.
    list->setLimitScroll(true, 0, 20);
    finger(TouchPhase::Began, Vec2(50, 150), ve::FrameDriver::FRAME_TIME);
    finger(TouchPhase::Moved, Vec2(50, 50), 0.1);
    // The finger went down by 100, which would put the list at -100; with an allowance of 0 it is
    // held at 0.
    EXPECT_FLOAT_EQ(list->getPositionY(), 0); // cannot go before the first item
    finger(TouchPhase::Moved, Vec2(50, 1500), 0.1);
    EXPECT_FLOAT_EQ(list->getPositionY(), 700 + 20); // the end plus the allowance
    // The allowance applies while the finger is down. After release the list has to give the 20
    // points back.
    finger(TouchPhase::Ended, Vec2(50, 1500), 0.5);
    driver.advance(0.3);
    EXPECT_FLOAT_EQ(list->getPositionY(), 700); // settled back on the end
    list->setLimitScroll(false);
    EXPECT_EQ(list->getMoveAbleRect(), Rect::ZERO);
}

TEST_F(ScrollTest, PageViewSwipes) {
    const struct {
        bool horizontal;
        float swipe;
        int page;
    } cases[] = {
        {true, -100, 0}, {true, -101, 1}, {true, 101, 0}, {false, 101, 1}, {false, 100, 0}, {false, -101, 0},
    };
    for (const auto& c : cases) {
        // The two branches return different list types, and the cast gives the conditional
        // expression a common base type.
        WJScrollLayer* list =
            c.horizontal ? static_cast<WJScrollLayer*>(makeList<WJHScrollLayer>(9, 100, Rect(0, 0, 300, 100)))
                         : makeList<WJVScrollLayer>(9, 100, Rect(0, 0, 100, 300));
        list->setPageMode(true);
        std::vector<std::pair<int, int>> changes;
        list->setOnPageChange([&](ve::Node*, int now, int before) { changes.emplace_back(now, before); });
        driver.step(ve::FrameDriver::FRAME_TIME);
        Vec2 from = c.horizontal ? Vec2(150, 50) : Vec2(50, 150);
        Vec2 to = c.horizontal ? from + Vec2(c.swipe, 0) : from + Vec2(0, c.swipe);
        drag(from, to, 400, 3);
        driver.advance(0.35);
        EXPECT_EQ(list->getCurrentPage(), c.page) << c.horizontal << " " << c.swipe;
        float expected = c.horizontal ? -300.0f * c.page : 300.0f * c.page;
        EXPECT_NEAR(c.horizontal ? list->getPositionX() : list->getPositionY(), expected, 0.01);
        if (c.page > 0) {
            // One swipe gives a single report, with the new page first and the old one second. A
            // swipe that falls back to its page gives none.
            EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{c.page, 0}}));
        } else {
            EXPECT_TRUE(changes.empty());
        }
        list->removeFromParent();
    }
}

TEST_F(ScrollTest, ShowPageOutOfRangeClampsOrWraps) {
    const struct {
        bool animated;
        float asked;
        float shown;
    } cases[] = {{true, -1, 0}, {false, -1, 2}, {true, 7, 2}, {false, 3, 0}, {true, 1, 1}};
    for (const auto& c : cases) {
        auto* list = makeList<WJHScrollLayer>(9, 100, Rect(0, 0, 300, 100));
        list->setPageMode(true);
        list->setIsPageScrollAni(c.animated);
        // Turning page animation off also stops the list from being moved by hand.
        EXPECT_EQ(list->isMoveAble(), c.animated);
        list->showPage(c.asked, true, true);
        driver.advance(0.35);
        EXPECT_EQ(list->getCurrentPage(), c.shown) << c.animated << " " << c.asked;
        EXPECT_NEAR(list->getPositionX(), -300 * c.shown, 0.01);
        list->removeFromParent();
    }
}

TEST_F(ScrollTest, ItemClicksOnlyInsideTheTouchRectAndNotAfterADrag) {
    // The touch rectangle covers the lower 60 points of a window 100 high, so a finger at y = 80
    // is on an item but outside the area that accepts clicks.
    const Rect touchRect(0, 0, 300, 60);
    const struct {
        const char* name;
        Vec2 from;
        Vec2 to;
        int clicked; // tag, or -1 for none
    } cases[] = {
        {"tap inside", Vec2(150, 30), Vec2(150, 30), 1},
        {"tap on the item outside the touch rectangle", Vec2(150, 80), Vec2(150, 80), -1},
        {"slip of 14 points", Vec2(250, 30), Vec2(236, 30), 2},
        {"drag of 15 points", Vec2(250, 30), Vec2(235, 30), -1},
    };
    for (const auto& c : cases) {
        auto* list = makeList<WJHScrollLayer>(6, 100, Rect(0, 0, 300, 100), true, &touchRect);
        driver.step(ve::FrameDriver::FRAME_TIME);
        // Boxes are anchored in their middle: move them up so they cover the window.
        for (int i = 0; i < list->getItemCount(); ++i) list->getItem(i)->getContentNode()->setPositionY(50);
        std::vector<int> clicks;
        list->setOnItemClick([&](ve::Node* node, WJTouchEvent*) { clicks.push_back(node->getTag()); });
        drag(c.from, c.to, 400);
        // Comparing the whole vector also catches a second click from the same tap.
        EXPECT_EQ(clicks, c.clicked < 0 ? std::vector<int>{} : std::vector<int>{c.clicked}) << c.name;
        list->removeFromParent();
    }
}

TEST_F(ScrollTest, ItemRowsAnswerAcrossTheWholeList) {
    // Layer items with a touch rectangle of their own: the full width of the list's touch
    // rectangle, the height of their cell, measured from their anchor.
    const Rect touchRect(-10, 0, 120, 300);
    ve::RefList<WJScrollItem> items;
    for (int i = 0; i < 3; ++i) {
        WJLayer* row = WJLayer::create();
        row->setContentSize(ve::Size(50, 80));
        // The rows are positioned by their anchor, which must count here: the expected positions
        // below depend on the 0.25.
        row->setIgnoreAnchorPointForPosition(false);
        row->setAnchorPoint(Vec2(0.5f, 0.25f));
        row->setPositionX(30);
        items.pushBack(WJScrollItem::create(row, 100, 80));
    }
    auto* list = WJVScrollLayer::create();
    list->initWithItems(items, Rect(0, 0, 100, 300), &touchRect, false, 255, ve::Color3B::WHITE, true, true,
                        false, 0, 0);
    for (int i = 0; i < 3; ++i) {
        WJBase* base = list->getItem(i)->getContentBase();
        EXPECT_TRUE(base->isCustomizeTouchRectEnabled());
        EXPECT_EQ(base->getCustomizeTouchRect(), Rect(-10 - 30, -80 * 0.75f, 120, 80)) << i;
        // The anchor is a quarter of the way up the 80 point cell, so it lies 60 below the cell's
        // top: 240, 160 and 80 for the three rows.
        EXPECT_FLOAT_EQ(list->getItem(i)->getContentNode()->getPositionY(), 300 - 80 * i - 60) << i;
    }
}

TEST_F(ScrollTest, ItemsThatOutliveTheirListClickNoMore) {
    int clicks = 0;
    ve::Node* orphan = nullptr;
    {
        auto* list = makeList<WJHScrollLayer>(3, 100, Rect(0, 0, 300, 100), true);
        list->setOnItemClick([&](ve::Node*, WJTouchEvent*) { ++clicks; });
        orphan = list->getItem(0)->getContentNode();
        // The test needs a reference of its own, because leaving the parent could otherwise free
        // the node before it is used again.
        orphan->retain();
        orphan->removeFromParent();
        list->removeFromParent();
    }
    driver.step(ve::FrameDriver::FRAME_TIME); // the list is gone with the frame's releases
    scene->addChild(orphan);
    // The scene holds the node now, so the test's reference can be given back.
    orphan->release();
    orphan->setPosition(150, 150);
    // The tap lands on the item, whose click once led to the list. With the list gone, the handler
    // must not be called.
    drag(Vec2(150, 150), Vec2(150, 150), 50, 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollTest, SelectionMovesBetweenItems) {
    auto* list = makeList<WJHScrollLayer>(3, 100, Rect(0, 0, 300, 100));
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the loop variable changes, while the log is
        // shared by reference between the three handlers.
        list->getItem(i)->getContentBase()->setOnSelected(
            [&log, i](ve::Node*, bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    list->setSelectedItem(1);
    list->setSelectedItem(2);
    list->setSelectedItem(7); // out of range: the old one is still let go
    // The old item is let go before the new one is chosen. Index 7 has no item, so the last call
    // adds just "2-", yet 7 is stored as the selection and 2 as the one before.
    EXPECT_EQ(log, (std::vector<std::string>{"1+", "1-", "2+", "2-"}));
    EXPECT_EQ(list->getSelectedItem(), 7);
    EXPECT_EQ(list->getPreSelectedItem(), 2);
}

} // namespace
