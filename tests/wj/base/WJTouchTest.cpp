// The touch behaviour of framework nodes, driven by synthetic touches through the event
// dispatcher: click against drag, double clicks, second fingers, move callbacks and limits,
// the one-node rule, vetoes, cancelling, ending a touch early, pinching and press feedback.
#include <gtest/gtest.h>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "wj/base/WJLayer.h"
#include "wj/base/WJSprite.h"
#include "wj/base/WJTestStage.h"

namespace {

using ve::Vec2;

// Turns the log into one line, so that the order and the number of callbacks are compared
// together. An empty log gives an empty string, which the tests use for "nothing was called".
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
    return text;
}

// The listen helpers register callbacks that add a word to the log, and the tests compare the
// words in order. Registering a callback is also what makes a node react to taps or moves here, so
// the choice of helper decides which behaviour a test switches on.
class WJTouchTest : public wjt::WJStageTest {
protected:
    // A 100 × 100 framework sprite centred at `at` (its box spans at ± 50).
    WJSprite* node(const Vec2& at = Vec2(200, 200)) {
        // No picture is loaded, so the size and the anchor are set by hand. The touch positions in
        // the tests rely on both.
        WJSprite* sprite = WJSprite::create();
        sprite->setContentSize(ve::Size(100, 100));
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite->setPosition(at);
        scene->addChild(sprite);
        return sprite;
    }
    // Whether a double click callback exists changes the result: without one, two quick taps count
    // as two clicks. Tests about single clicks therefore pass false.
    void listenClicks(WJBase* base, bool doubleClicks = true) {
        base->setOnClick([this](ve::Node*, WJTouchEvent*) { log.push_back("click"); });
        if (doubleClicks) base->setOnDoubleClick([this](ve::Node*, WJTouchEvent*) { log.push_back("dbl"); });
    }
    void listenMoves(WJBase* base) {
        base->setOnMoving([this](ve::Node*, WJTouchEvent*) { log.push_back("moving"); });
        base->setOnMoveEnded([this](ve::Node*, WJTouchEvent*) { log.push_back("moveEnded"); });
    }
    void listenEnds(WJBase* base) {
        base->setOnTouchEnded([this](ve::Node*, WJTouchEvent*) { log.push_back("ended"); });
        base->setOnTouchCancelled([this](ve::Node*, WJTouchEvent*) { log.push_back("cancelled"); });
    }
    // A listener below every node that notes what falls through to it.
    void listenBelow() {
        // Fixed priority 100 puts this listener behind the nodes' own, so a node that swallows a
        // touch keeps it from getting here.
        ve::TouchListener* below = ve::TouchListener::create();
        below->onTouchBegan = [this](ve::Touch*, ve::Event*) {
            log.push_back("below");
            // Refusing the touch means that only its start is noted. The moves and the end are not
            // delivered to this listener.
            return false;
        };
        ve::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 100);
    }
};

// Each axis is measured by itself. The path to (214.99, 214.99) is about 21 points long in a
// straight line, yet it stays a click because neither axis reaches 15.
TEST_F(WJTouchTest, FifteenPointsOnEitherAxisMakeADragForGood) {
    struct Case {
        std::vector<Vec2> path; // finger positions after the start at (200, 200)
        bool click;
    };
    const std::vector<Case> cases = {
        {{{214.99f, 200}}, true},
        {{{200, 185.01f}}, true},
        {{{214.99f, 214.99f}}, true},
        {{{215, 200}}, false},
        {{{200, 185}}, false},
        {{{215, 200}, {200, 200}}, false}, // coming back does not make it a tap again
    };
    WJSprite* sprite = node();
    listenClicks(sprite, false);
    for (size_t i = 0; i < cases.size(); ++i) {
        log.clear();
        down(200, 200);
        for (const Vec2& p : cases[i].path) move(p.x, p.y);
        up(cases[i].path.back().x, cases[i].path.back().y);
        EXPECT_EQ(joined(log), cases[i].click ? "click" : "") << "case " << i;
        // Frames take no time here, so the clock is moved by hand to keep the taps of two cases
        // well apart.
        clock.advanceMs(1000);
    }
}

// The limit is inclusive: 250 ms still make a double click and 251 ms do not. In the case with two
// gaps of 100 ms the third tap pairs with the second, which gives two double clicks in a row.
TEST_F(WJTouchTest, DoubleClicksByTheGapBetweenTaps) {
    struct Case {
        std::vector<int64_t> gaps; // ms before each tap after the first
        bool doubleCallback;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{250}, true, "click dbl"},
        {{251}, true, "click click"},
        {{10}, false, "click click"},
        {{100, 100}, true, "click dbl dbl"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A new sprite for each case starts with no earlier tap, so the first tap is always a
        // plain click.
        WJSprite* sprite = node();
        listenClicks(sprite, cases[i].doubleCallback);
        log.clear();
        tap(200, 200);
        for (int64_t gap : cases[i].gaps) {
            // A tap steps two frames of zero length, so the gap the node sees is exactly the
            // number in the table.
            clock.advanceMs(static_cast<double>(gap));
            tap(200, 200);
        }
        EXPECT_EQ(joined(log), cases[i].expected) << "case " << i;
        sprite->removeFromParent();
        clock.advanceMs(1000);
    }
}

// The second finger lands at (600, 600), far outside the node's box. A zoomable node still gives
// up its click, while a plain one ignores that finger.
TEST_F(WJTouchTest, ASecondFingerRemovesTheClickOnlyOnTwoFingerNodes) {
    for (bool zoomable : {true, false}) {
        WJSprite* sprite = node();
        listenClicks(sprite, false);
        if (zoomable) sprite->setZoomAble(true);
        log.clear();
        down(200, 200, 0);
        down(600, 600, 1);
        up(600, 600, 1);
        up(200, 200, 0);
        EXPECT_EQ(joined(log), zoomable ? "" : "click") << (zoomable ? "zoomable" : "plain");
        sprite->removeFromParent();
    }
}

// A node that can be both clicked and moved reports one outcome for each touch: a click if the
// finger stayed, or moveEnded if it dragged. A node that can only be moved reports moveEnded even
// without travel.
TEST_F(WJTouchTest, ClickAndMoveEndedFollowWhatTheFingerDid) {
    struct Case {
        bool clickable;
        bool movable;
        float travel;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {true, true, 0, "click"},
        {true, true, 30, "moving moving moveEnded"},
        {false, true, 0, "moveEnded"},
        {true, false, 30, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        WJSprite* sprite = node();
        if (cases[i].clickable) listenClicks(sprite, false);
        if (cases[i].movable) listenMoves(sprite);
        log.clear();
        down(200, 200);
        // The travel is split into two moves, so 30 points give two "moving" entries. The first
        // move already covers 15 points, which is enough for a drag.
        if (cases[i].travel > 0) {
            move(200 + cases[i].travel / 2, 200);
            move(200 + cases[i].travel, 200);
        }
        up(200 + cases[i].travel, 200);
        EXPECT_EQ(joined(log), cases[i].expected) << "case " << i;
        sprite->removeFromParent();
    }
}

// The callback runs before the node is moved. It sees the target in the event, may change it, and
// its return value decides whether the move happens.
TEST_F(WJTouchTest, WillMoveToVetoesOrRetargetsTheMove) {
    WJSprite* sprite = node();
    listenMoves(sprite);
    bool allow = false;
    sprite->setOnWillMoveTo([&](ve::Node*, WJTouchEvent* e) {
        log.push_back("will " + std::to_string(static_cast<int>(e->x)));
        if (allow) e->y = 500;
        return allow;
    });
    down(200, 200);
    move(230, 200);
    EXPECT_EQ(joined(log), "will 230");
    EXPECT_EQ(sprite->getPosition(), Vec2(200, 200)) << "vetoed: the node stays and onMoving is silent";
    log.clear();
    allow = true;
    // The finger steps from 230 to 260, which is 30 points, and the node is still at 200 after the
    // veto. The target is therefore 230 again, not 260: the vetoed step is not made up for.
    move(260, 200);
    // Relative moves add the finger's step since the last event to where the node is.
    EXPECT_EQ(joined(log), "will 230 moving");
    EXPECT_EQ(sprite->getPosition(), Vec2(230, 500)) << "the callback changed the target";
    up(260, 200);

    // A callback that switches moving off ends that event there: the slid-away tap keeps
    // its press look until the next move.
    WJSprite* tapped = node(Vec2(600, 200));
    listenClicks(tapped, false);
    tapped->setOnWillMoveTo([&](ve::Node*, WJTouchEvent*) {
        tapped->setMoveAble(false);
        return true;
    });
    down(600, 200);
    move(640, 200);
    EXPECT_EQ(tapped->getColor(), ve::Color3B(166, 166, 166));
    move(650, 200);
    EXPECT_EQ(tapped->getColor(), ve::Color3B::WHITE);
    up(650, 200);
}

// One side above zero is enough to switch the limit on. With (100, 100, 0, 50) x is pinned to 100
// and y is kept from 100 to 150, while a rectangle with both sides zero sets no limit.
TEST_F(WJTouchTest, MoveLimitsClampOnlyWithASize) {
    struct Case {
        ve::Rect limit;
        Vec2 expected;
    };
    const std::vector<Case> cases = {
        {ve::Rect(100, 100, 0, 0), Vec2(400, 50)},
        {ve::Rect(100, 100, 0, 50), Vec2(100, 100)},
        {ve::Rect(0, 0, 1000, 1000), Vec2(400, 50)},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        WJSprite* sprite = node();
        listenMoves(sprite);
        sprite->setMoveAbleRect(cases[i].limit);
        // The finger travels 200 to the right and 150 down from (200, 200), so a free node ends at
        // (400, 50).
        down(200, 200);
        move(300, 100);
        move(400, 50);
        EXPECT_EQ(sprite->getPosition(), cases[i].expected) << "case " << i;
        up(400, 50);
        sprite->removeFromParent();
    }
    WJSprite* sprite = node();
    listenMoves(sprite);
    sprite->setMoveAbleRect(ve::Rect(100, 100, 0, 50));
    down(200, 200);
    // This checks the upper edge: y would be 200 + 130 = 330 and is cut to 150, while the cases
    // above met the lower edge.
    move(200, 330);
    EXPECT_EQ(sprite->getPosition(), Vec2(100, 150)) << "y kept within [100, 150]";
    up(200, 330);
}

// The id of the touch in progress is shared by all framework nodes through a static member. It
// holds -1 when no node owns a touch, and a node that keeps to the rule refuses any other touch
// until then.
TEST_F(WJTouchTest, OnlyOneFrameworkNodeOwnsATouch) {
    WJSprite* a = node(Vec2(200, 200));
    WJSprite* b = node(Vec2(600, 200));
    a->setOnClick([this](ve::Node*, WJTouchEvent*) { log.push_back("a"); });
    b->setOnClick([this](ve::Node*, WJTouchEvent*) { log.push_back("b"); });
    listenBelow();
    down(200, 200, 0);
    EXPECT_EQ(WJBase::globalMovingTouchId, 0);
    down(600, 200, 1);
    up(600, 200, 1);
    EXPECT_EQ(joined(log), "below") << "b refused the second touch, which fell through";
    // Releasing the first finger frees the shared id, so the tap on b that follows is accepted.
    up(200, 200, 0);
    EXPECT_EQ(WJBase::globalMovingTouchId, -1);
    tap(600, 200, 2);
    EXPECT_EQ(joined(log), "below a b");

    log.clear();
    // The rule is lifted on b alone. That is enough for b to accept a touch while a still holds
    // its own, and b's click comes first because its finger is lifted first.
    b->setTouchOneNodeOnce(false);
    down(200, 200, 3);
    tap(600, 200, 4);
    up(200, 200, 3);
    EXPECT_EQ(joined(log), "b a") << "without the rule b takes a touch while a owns one";
}

// A refused touch must leave no trace: no press look, no click or ended callback, and no owner
// left in the shared id.
TEST_F(WJTouchTest, TouchAbleVetoLetsTheTouchFallThroughWithoutFeedback) {
    WJSprite* sprite = node();
    listenClicks(sprite, false);
    listenEnds(sprite);
    listenBelow();
    sprite->setOnTouchAble([this](ve::Node*, WJTouchEvent*) {
        log.push_back("able");
        return false;
    });
    down(200, 200);
    EXPECT_EQ(sprite->getColor(), ve::Color3B::WHITE);
    EXPECT_EQ(sprite->getOpacity(), 255);
    up(200, 200);
    EXPECT_EQ(joined(log), "able below");
    EXPECT_EQ(WJBase::globalMovingTouchId, -1);
}

// Each press is followed by a release before the effect is changed, so the next press starts from
// the normal colour and opacity.
TEST_F(WJTouchTest, PressFeedbackShowsWhileTheFingerIsDown) {
    WJSprite* sprite = node();
    listenClicks(sprite, false);
    down(200, 200);
    EXPECT_EQ(sprite->getColor(), ve::Color3B(166, 166, 166));
    EXPECT_EQ(sprite->getOpacity(), 200);
    // Forty points are past the 15 that turn a tap into a drag, so the press look goes while the
    // finger is still down.
    move(240, 200);
    EXPECT_EQ(sprite->getColor(), ve::Color3B::WHITE) << "a tap that slid away loses its press look";
    up(240, 200);
    EXPECT_EQ(sprite->getOpacity(), 255);

    sprite->defaultClickMoveEffect();
    down(200, 200);
    EXPECT_EQ(sprite->getOpacity(), 180);
    up(200, 200);
    sprite->noClickMoveEffect();
    down(200, 200);
    EXPECT_EQ(sprite->getColor(), ve::Color3B::WHITE);
    EXPECT_EQ(sprite->getOpacity(), 255);
    up(200, 200);
}

// A cancel from the system runs the usual ending, with the cancelled callback first and the click
// and ended ones after it. cancelThisTouch() drops the touch without any of them.
TEST_F(WJTouchTest, ACancelledTouchStillEndsAsAClick) {
    WJSprite* sprite = node();
    listenClicks(sprite, false);
    listenEnds(sprite);
    down(200, 200);
    cancel(200, 200);
    EXPECT_EQ(joined(log), "cancelled click ended");
    EXPECT_TRUE(logs.contains("WJUtils: touchCancelled: touch cancelled"));

    log.clear();
    down(200, 200);
    sprite->cancelThisTouch(nullptr);
    // The finger is lifted after the touch was dropped, so this must find no touch to finish. The
    // look and the shared id are already back to normal.
    up(200, 200);
    EXPECT_EQ(joined(log), "") << "cancelThisTouch fires nothing";
    EXPECT_EQ(sprite->getColor(), ve::Color3B::WHITE);
    EXPECT_EQ(WJBase::globalMovingTouchId, -1);
}

// The end is put off to the next frame because the request comes from inside a callback of the
// same touch. Until then the touch is closed but its final callbacks have not run.
TEST_F(WJTouchTest, EndThisTouchFromWillMoveFinishesInTheNextFrame) {
    WJSprite* sprite = node();
    listenClicks(sprite, false);
    listenMoves(sprite);
    listenEnds(sprite);
    sprite->setOnWillMoveTo([this](ve::Node*, WJTouchEvent* e) {
        log.push_back("will");
        // The finger has gone only 5 points, so the touch would still count as a click. Clearing
        // the flag makes it finish with moveEnded instead.
        e->setIsClick(false);
        e->source->endThisTouch(e->touch);
        // The callback allows the move, yet the node stays put, because the touch has been closed
        // on the line before.
        return true;
    });
    down(200, 200);
    move(205, 200);
    EXPECT_EQ(joined(log), "will") << "no move and no onMoving once the touch is closed";
    EXPECT_EQ(sprite->getPosition(), Vec2(200, 200));
    frame();
    EXPECT_EQ(joined(log), "will moveEnded ended");
    move(260, 200);
    up(260, 200);
    EXPECT_EQ(joined(log), "will moveEnded ended") << "the rest of the touch is ignored";
    EXPECT_EQ(sprite->getPosition(), Vec2(200, 200));
}

// Pinching needs two listeners: one follows single touches and the other receives several fingers
// together. Setting the zoom flag alone must create both.
TEST_F(WJTouchTest, ZoomAbleMakesTheNodeClickAbleWithBothListeners) {
    WJSprite* sprite = node();
    EXPECT_EQ(sprite->getOneByOneListener(), nullptr);
    sprite->setZoomAble(true);
    EXPECT_TRUE(sprite->isClickAble());
    EXPECT_NE(sprite->getOneByOneListener(), nullptr);
    EXPECT_NE(sprite->getAllAtOnceListener(), nullptr);
    // No frame has run since the sprite was made, so the pool still holds a reference and the
    // sprite can be read after its removal.
    sprite->removeFromParent();
    EXPECT_EQ(sprite->getOneByOneListener(), nullptr) << "leaving the stage removes the listeners";
}

// For a node at scale 1 the new scale is 1 plus twice the change in finger distance divided by the
// design width, 1363. The size is kept between 0.5 and 2, and a negative scale keeps its sign, so
// a mirrored node stays mirrored.
TEST_F(WJTouchTest, PinchScalesWithinTheLimitsKeepingAMirror) {
    struct Case {
        float scaleX;
        float scaleY;
        float secondTo; // where the second finger goes after the first recorded move
        float expectedX;
        float expectedY;
    };
    // The first finger rests at (200, 200), the second starts at (300, 200) and moves to
    // (310, 200) first (distance recorded), then to secondTo.
    const float grow = 1 + 2 * (400.0f - 110.0f) / 1363.0f;
    const float shrink = 1 + 2 * (0.5f - 110.0f) / 1363.0f;
    // With the second finger at 600 the distance grows from 110 to 400, so grow is 1 + 580 / 1363,
    // about 1.43. At 1300 the result would be about 2.45 and is cut to 2. At 200.5 shrink is about
    // 0.84, which leaves 1 within the limits but takes 0.55 below 0.5.
    const std::vector<Case> cases = {
        {1, 1, 600, grow, grow}, {1, 1, 1300, 2, 2},        {0.55f, 0.55f, 200.5f, 0.5f, 0.5f},
        {-1, 1, 1300, -2, 2},    {-1, 1, 600, -grow, grow}, {-0.55f, 1, 200.5f, -0.5f, shrink},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        WJSprite* sprite = node();
        sprite->setZoomAble(true);
        sprite->setScale(cases[i].scaleX, cases[i].scaleY);
        down(200, 200, 0);
        down(300, 200, 1);
        move(310, 200, 1);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), cases[i].scaleX) << "the first move only records the distance";
        move(cases[i].secondTo, 200, 1);
        EXPECT_NEAR(sprite->getScaleX(), cases[i].expectedX, 1e-4) << "case " << i;
        EXPECT_NEAR(sprite->getScaleY(), cases[i].expectedY, 1e-4) << "case " << i;
        up(cases[i].secondTo, 200, 1);
        up(200, 200, 0);
        sprite->removeFromParent();
    }
}

// Moving the anchor alone would make the node jump, so its position has to change with it. The
// corner taken before the touches shows whether the two changes cancel out.
TEST_F(WJTouchTest, AnchoringToTheFingersKeepsTheNodeInPlace) {
    WJSprite* sprite = node();
    sprite->setZoomAble(true, true);
    Vec2 corner = sprite->convertToWorldSpace(Vec2(0, 0));
    down(160, 160, 0);
    // The midpoint of the fingers is (170, 170) and the box starts at (150, 150), so the anchor
    // becomes 20 / 100 = 0.2 and the position becomes the midpoint.
    down(180, 180, 1);
    EXPECT_TRUE(sprite->isPinching());
    EXPECT_NEAR(sprite->getAnchorPoint().x, 0.2f, 1e-5) << "the fingers' midpoint (20, 20) of 100 × 100";
    EXPECT_NEAR(sprite->getAnchorPoint().y, 0.2f, 1e-5);
    EXPECT_NEAR(sprite->getPositionX(), 170, 1e-3);
    EXPECT_NEAR(sprite->convertToWorldSpace(Vec2(0, 0)).x, corner.x, 1e-3) << "nothing moved on screen";
    up(180, 180, 1);
    EXPECT_FALSE(sprite->isPinching());
    down(190, 190, 2);
    // Two moves are needed to prove this, since the first move of a pinch would only record the
    // distance and leave the scale alone anyway.
    move(250, 250, 2);
    move(300, 300, 2);
    EXPECT_FLOAT_EQ(sprite->getScale(), 1) << "no new two-finger gesture until the next touch";
    up(300, 300, 2);
    up(160, 160, 0);
}

// The first two moves set the starting distance and the starting angle. The third is the first
// that can turn the node.
TEST_F(WJTouchTest, TwistRotatesByTheChangeOfDirection) {
    WJSprite* sprite = node();
    sprite->setRotateAble(true);
    down(200, 200, 0);
    down(300, 200, 1);
    move(300, 200, 1); // records the distance
    move(300, 201, 1); // first angle (tiny)
    float before = sprite->getRotation();
    move(200, 300, 1); // the second finger now straight above the first: 90 degrees
    // The starting direction is not quite level: one point up over 100 across is about 0.573
    // degrees. The turn is then 90 - 0.573 = 89.427 degrees, subtracted because rotation grows
    // clockwise, and the result comes out one full turn higher.
    const double first = std::atan(1.0 / 100.0) * 57.29578;
    EXPECT_NEAR(sprite->getRotation(), before - (90 - first) + 360, 1e-3);
    up(200, 300, 1);
    up(200, 200, 0);
}

// Drags count from where the finger went down and steps from the event before. From (180, 230) to
// (170, 225) the drag is (-30, 25) and the step is (-10, -5).
TEST_F(WJTouchTest, AnEventCarriesDragsStepsAndTheClickFlag) {
    WJSprite* sprite = node();
    std::vector<WJTouchEvent> seen;
    // The event is copied because its values are read after the touch has ended, when the pointer
    // can no longer be relied on.
    sprite->setOnMoving([&](ve::Node*, WJTouchEvent* e) { seen.push_back(*e); });
    down(200, 200);
    clock.advanceMs(40);
    move(180, 230);
    move(170, 225);
    up(170, 225);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].dragX, -30);
    EXPECT_EQ(seen[1].dragY, 25);
    EXPECT_EQ(seen[1].maxDragY, 30) << "the largest drag so far";
    EXPECT_EQ(seen[1].stepX, -10);
    EXPECT_EQ(seen[1].stepY, -5);
    EXPECT_EQ(seen[1].duration, 40);
    EXPECT_EQ(seen[1].source, sprite);

    // The drag tests need nothing but the numbers in the event, so they are checked on one filled
    // in by hand without any touch.
    WJTouchEvent flick;
    flick.dragX = -100;
    flick.dragY = 0;
    flick.maxDragY = 5;
    EXPECT_TRUE(flick.isDragOutLeft(2, 20, 50)) << "a zero denominator passes the ratio test";
    EXPECT_FALSE(flick.isDragOutRight(2, 20, 50));
    EXPECT_TRUE(flick.isDragOut(2, 20, 50));
    // The final drag is still level, but the finger strayed 25 points on the way. That is over the
    // 20 passed in, so the gesture no longer counts.
    flick.maxDragY = 25;
    EXPECT_FALSE(flick.isDragOutLeft(2, 20, 50));
}

// Once a layer has a framework child, its own 300 × 300 box no longer takes touches.
TEST_F(WJTouchTest, ALayerIsHitOnItsFrameworkChildren) {
    WJLayer* layer = WJLayer::create();
    layer->setContentSize(ve::Size(300, 300));
    layer->setPosition(100, 100);
    scene->addChild(layer);
    layer->setOnClick([this](ve::Node*, WJTouchEvent*) { log.push_back("layer"); });
    tap(120, 120);
    EXPECT_EQ(joined(log), "layer") << "no framework children: its own box";

    log.clear();
    WJSprite* child = WJSprite::create();
    child->setContentSize(ve::Size(50, 50));
    child->setAnchorPoint(Vec2(0, 0));
    child->setPosition(200, 200);
    layer->addChild(child);
    // This plain node covers (120, 120). If plain children counted, the first of the two taps
    // below would hit and a second "layer" would be logged.
    ve::Node* plain = ve::Node::create();
    plain->setContentSize(ve::Size(300, 300));
    layer->addChild(plain);
    // This tap hit before the child was added and must miss now. The next one lands in the middle
    // of the child's box, which runs from (300, 300) to (350, 350) on screen.
    tap(120, 120);
    tap(325, 325);
    EXPECT_EQ(joined(log), "layer") << "with children only the union of the framework ones";
    EXPECT_EQ(layer->getContentRectInWorld(), ve::Rect(300, 300, 50, 50));
}

// Three taps are made and one click is expected: the disabled node and the hidden one ignore
// theirs, and the last tap counts because hidden nodes may be allowed to take touches.
TEST_F(WJTouchTest, DisabledAndHiddenNodesTakeNoTouch) {
    WJSprite* sprite = node();
    listenClicks(sprite, false);
    sprite->setEnabled(false, true);
    tap(200, 200);
    sprite->setEnabled(true, true);
    sprite->setVisible(false);
    tap(200, 200);
    sprite->setInvisibleTouchAble(true);
    tap(200, 200);
    EXPECT_EQ(joined(log), "click");
}

// A custom rectangle replaces the node's box and does not add to it. In node space (0, 0, 10, 10)
// lies from (150, 150) to (160, 160) on screen, so the node's own centre misses. In world space it
// may lie away from the node altogether.
TEST_F(WJTouchTest, CustomHitRectanglesInNodeOrWorldSpace) {
    struct Case {
        ve::Rect rect;
        bool nodeSpace;
        Vec2 at;
        bool hit;
    };
    // The node's box spans (150, 150) to (250, 250) on screen.
    const std::vector<Case> cases = {
        {ve::Rect(0, 0, 10, 10), true, Vec2(155, 155), true},
        {ve::Rect(0, 0, 10, 10), true, Vec2(200, 200), false},
        {ve::Rect(0, 0, 10, 10), false, Vec2(5, 5), true},
        {ve::Rect(0, 0, 10, 10), false, Vec2(155, 155), false},
        {ve::Rect(0, 0, 10, 10), false, Vec2(10, 10), true}, // edges included
    };
    WJSprite* sprite = node();
    listenClicks(sprite, false);
    for (size_t i = 0; i < cases.size(); ++i) {
        log.clear();
        sprite->setCustomizeTouchRect(cases[i].rect, cases[i].nodeSpace);
        tap(cases[i].at.x, cases[i].at.y);
        EXPECT_EQ(joined(log), cases[i].hit ? "click" : "") << "case " << i;
        clock.advanceMs(1000);
    }
    // The centre of the node missed while a custom rectangle was set, so a click there shows that
    // the node's own box is in use again.
    sprite->cancelCustomizeTouchRect();
    log.clear();
    tap(200, 200);
    EXPECT_EQ(joined(log), "click");
}

TEST_F(WJTouchTest, ListenerSwallowingPriorityAndManualRegistration) {
    WJSprite* sprite = node();
    listenClicks(sprite, false);
    listenBelow();
    // The order in the log comes from the timing: the listener below notes the start of the touch,
    // and the click follows when the finger is lifted.
    sprite->setTouchSwallowsTouches(false);
    tap(200, 200);
    EXPECT_EQ(joined(log), "below click") << "a touch that is not swallowed goes on below";
    sprite->setTouchPriority(-5);
    EXPECT_EQ(sprite->getTouchPriority(), 0) << "a scene-graph listener is never made a fixed one";

    WJSprite* fixed = WJSprite::create();
    // The priority is given before a listener exists, so the listener is made with a fixed
    // priority from the start. Such a listener also takes later changes.
    fixed->setTouchPriority(-5);
    fixed->setOnClick([](ve::Node*, WJTouchEvent*) {});
    scene->addChild(fixed);
    ASSERT_NE(fixed->getOneByOneListener(), nullptr);
    EXPECT_EQ(fixed->getOneByOneListener()->getFixedPriority(), -5);
    fixed->setTouchPriority(-7);
    EXPECT_EQ(fixed->getOneByOneListener()->getFixedPriority(), -7);

    WJSprite* manual = WJSprite::create();
    // This has to be set before the node joins the scene, because that is when the listener would
    // otherwise be made. From then on adding and removing it is up to the owner.
    manual->setAutoRegisterTouchEventListener(false);
    manual->setOnClick([](ve::Node*, WJTouchEvent*) {});
    scene->addChild(manual);
    EXPECT_EQ(manual->getOneByOneListener(), nullptr);
    manual->addTouchEventListener(true, false);
    EXPECT_NE(manual->getOneByOneListener(), nullptr);
    manual->removeFromParent();
    EXPECT_NE(manual->getOneByOneListener(), nullptr) << "the owner removes it";
    manual->removeTouchEventListener();
    EXPECT_EQ(manual->getOneByOneListener(), nullptr);
}

// The counts include the pool's reference until a frame runs. A new node held by the sprite
// therefore counts 2, and falls back to 1 when it is replaced.
TEST_F(WJTouchTest, UserValuesAndTheRetainedReference) {
    WJSprite* sprite = WJSprite::create();
    EXPECT_FLOAT_EQ(sprite->getUserTag(), -1.0f);
    ve::Node* first = ve::Node::create();
    ve::Node* second = ve::Node::create();
    sprite->setUserRef(first);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    sprite->setUserRef(second);
    EXPECT_EQ(first->getReferenceCount(), 1u) << "released on replacement";
    EXPECT_EQ(second->getReferenceCount(), 2u);
    // The sprite is not in the scene, so without this reference the frame below would free it. The
    // one on second lets its count be read after the sprite is gone.
    sprite->retain();
    second->retain();
    frame(); // the pool lets go of its references
    sprite->release();
    EXPECT_EQ(second->getReferenceCount(), 1u) << "released with the node";
    second->release();
}

// Both helpers accept null and plain nodes: the conversion answers with null and the type with 0.
// Sprites give 1 and layers 2.
TEST_F(WJTouchTest, ConvertAndInstanceTypes) {
    WJSprite* sprite = WJSprite::create();
    WJLayer* layer = WJLayer::create();
    EXPECT_EQ(WJBase::convertToWJBase(sprite), static_cast<WJBase*>(sprite));
    EXPECT_EQ(WJBase::convertToWJBase(ve::Node::create()), nullptr);
    EXPECT_EQ(WJBase::convertToWJBase(nullptr), nullptr);
    EXPECT_EQ(WJBase::nodeWJInstanceType(sprite), 1);
    EXPECT_EQ(WJBase::nodeWJInstanceType(layer), 2);
    EXPECT_EQ(WJBase::nodeWJInstanceType(ve::Node::create()), 0);
    EXPECT_EQ(WJBase::nodeWJInstanceType(nullptr), 0);
}

} // namespace
