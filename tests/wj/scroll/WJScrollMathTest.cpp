// The scroll lists' arithmetic on plain numbers: page counts, the rubber band, throws and
// bounces, page swipes, pages from positions and the items of a page.
#include <gtest/gtest.h>

#include <cmath>

#include "wj/scroll/WJScrollMath.h"

namespace {

using namespace WJScrollMath;

struct PageCountCase {
    float content;
    float window;
    float pages;
};

TEST(WJScrollMathTest, PageCount) {
    const PageCountCase cases[] = {
        {104, 100, 1}, // a remainder within 5 % adds no page
        {106, 100, 2}, {100, 100, 1}, {250, 100, 3},
        {40, 100, 1},  {0, 100, 0},   {300, 0, 0}, // a window of no length
        {300, -5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pageCount(c.content, c.window), c.pages) << c.content << " / " << c.window;
    }
}

TEST(WJScrollMathTest, RubberBandStiffensFartherOut) {
    float proposed = -1;
    EXPECT_FALSE(rubberBand(50, 0, 100, 10, proposed));
    EXPECT_EQ(proposed, -1);
    // 100 points beyond the upper limit a step counts a third.
    ASSERT_TRUE(rubberBand(200, 0, 100, 30, proposed));
    EXPECT_FLOAT_EQ(proposed, 210);
    // 200 points below the lower limit, a fifth.
    ASSERT_TRUE(rubberBand(-200, 0, 100, -50, proposed));
    EXPECT_FLOAT_EQ(proposed, -210);
    // Right at the edge a step counts whole only once outside.
    EXPECT_FALSE(rubberBand(100, 0, 100, 30, proposed));
}

TEST(WJScrollMathTest, ThrowFactorIsWholeNumberDivision) {
    const std::pair<long long, int> cases[] = {{0, 0},   {1, 200}, {67, 2},  {100, 2}, {101, 1},
                                               {150, 1}, {200, 1}, {201, 0}, {299, 0}};
    for (const auto& c : cases) EXPECT_EQ(throwFactor(c.first), c.second) << c.first;
}

struct SettleCase {
    const char* name;
    float position;
    float d;
    long long t;
    SettlePlan::Kind kind;
    float bounce;
    float end;
};

TEST(WJScrollMathTest, SettlePlans) {
    // Limits [-1000, 0], window 1363.
    const SettleCase cases[] = {
        {"flick 40 at 150 ms throws 40 more", -500, -40, 150, SettlePlan::Throw, 0, -540},
        {"flick 40 at 250 ms stays where it is", -500, -40, 250, SettlePlan::Throw, 0, -500},
        {"flick 40 at 300 ms is no throw", -500, -40, 300, SettlePlan::Stop, 0, -500},
        {"flick 25 never throws", -500, -25, 10, SettlePlan::Stop, 0, -500},
        {"flick 30 never throws", -500, 30, 10, SettlePlan::Stop, 0, -500},
        {"t 0 is no throw", -500, -40, 0, SettlePlan::Stop, 0, -500},
        {"throw past the end bounces", -900, -40, 50, SettlePlan::Bounce, -1050, -1000},
        {"throw past the start bounces", -100, 40, 50, SettlePlan::Bounce, 50, 0},
        {"throw is clamped to a window beyond", -500, -400, 1, SettlePlan::Bounce, -1050, -1000},
        {"released beyond the start returns", 60, 0, 0, SettlePlan::Return, 0, 0},
        {"released beyond the end returns", -1100, 5, 400, SettlePlan::Return, 0, -1000},
        {"released inside stops", -300, 0, 0, SettlePlan::Stop, 0, -300},
    };
    for (const auto& c : cases) {
        SettlePlan plan = planSettle(c.position, c.d, c.t, -1000, 0, 1363);
        EXPECT_EQ(plan.kind, c.kind) << c.name;
        EXPECT_FLOAT_EQ(plan.end, c.end) << c.name;
        if (c.kind == SettlePlan::Bounce) {
            EXPECT_FLOAT_EQ(plan.bounce, c.bounce) << c.name;
        }
    }
}

TEST(WJScrollMathTest, PageSwipes) {
    const struct {
        float d;
        bool horizontal;
        int turn;
    } cases[] = {{-101, true, 1},   {-100, true, 0},  {100, true, 0},  {101, true, -1},
                 {-101, false, -1}, {-100, false, 0}, {101, false, 1}, {0, false, 0}};
    for (const auto& c : cases) EXPECT_EQ(pageSwipe(c.d, c.horizontal), c.turn) << c.d << " " << c.horizontal;
}

TEST(WJScrollMathTest, PageFromDistance) {
    EXPECT_FLOAT_EQ(pageFromDistance(150, 100, 3), 1.5f);
    EXPECT_FLOAT_EQ(pageFromDistance(400, 100, 3), 2); // capped, not rounded
    EXPECT_FLOAT_EQ(pageFromDistance(-30, 100, 3), -0.3f);
    EXPECT_EQ(pageFromDistance(150, 0, 3), 0);   // no window
    EXPECT_EQ(pageFromDistance(150, 100, 0), 0); // no pages
}

TEST(WJScrollMathTest, PageSpanFindsFirstAndLastItems) {
    // Five cells of 50, pages of 100: two items a page.
    const std::vector<float> cells(5, 50);
    const struct {
        float page;
        float space;
        float scale;
        int first;
        int last;
        float before;
    } cases[] = {
        {0, 0, 1, 0, 1, 0},    {1, 0, 1, 2, 3, 100},
        {2, 0, 1, 4, 4, 200},  // nothing reaches the page end: the final item
        {1, 0, 2, 1, 1, 100},  // scaled cells fill pages twice as fast
        {1, 10, 1, 2, 3, 120}, // with spaces, `before` counts them

    };
    for (const auto& c : cases) {
        PageSpan span = pageSpan(cells, c.space, c.scale, 100, c.page);
        EXPECT_EQ(span.first, c.first) << c.page << " " << c.space << " " << c.scale;
        EXPECT_EQ(span.last, c.last) << c.page << " " << c.space << " " << c.scale;
        EXPECT_FLOAT_EQ(span.before, c.before) << c.page << " " << c.space << " " << c.scale;
    }
    PageSpan none = pageSpan({}, 10, 1, 100, 0);
    EXPECT_EQ(none.first, -1);
    EXPECT_EQ(none.last, -1);
}

} // namespace
