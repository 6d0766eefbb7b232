// Node-state helpers and the framework's own actions: saved properties and their restores,
// move in and out, subtree fades and their depth and cascade rules, following, cloning,
// the instant actions and the random wait.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "wj/base/WJActionDelayTimeRandom.h"
#include "wj/base/WJInstantActions.h"
#include "wj/base/WJLayer.h"
#include "wj/base/WJSprite.h"
#include "wj/base/WJTestStage.h"

namespace {

using ve::Vec2;

// The base constructor has already set up the scene, the driver and the temporary search path when
// this one runs, so the 40 × 30 picture written here is found under the same short name in the
// test bodies. The tests then build nodes, step the clock with run() or frame(), and read the
// state back.
class WJStateTest : public wjt::WJStageTest {
protected:
    WJStateTest() { picture("pic/a.png", 40, 30); }
    // The scene holds the sprite from here on, so a test that takes it out and still needs it
    // after a frame must keep its own reference.
    WJSprite* sprite(const Vec2& at = Vec2(100, 100)) {
        WJSprite* s = WJSprite::create("pic/a.png");
        s->setPosition(at);
        scene->addChild(s);
        return s;
    }
    // Actions take their first step in the frame after they are run.
    void run(double seconds) { driver.advance(seconds); }
};

// Both rounds share the checks at the end. Duration 0 must meet them with no frame stepped, while
// 0.5 must first pass through a halfway state.
TEST_F(WJStateTest, RestoresAreImmediateWithoutADurationAndAnimatedWithOne) {
    for (float duration : {0.0f, 0.5f}) {
        WJSprite* s = sprite();
        s->setScale(2, 3);
        s->setOpacity(50);
        s->setRotation(30);
        // This has to come before the setters below, because it records the values the restores
        // return to: scale (2, 3), opacity 50, rotation 30 and position (100, 100).
        s->saveCurrentProperties();
        s->setScale(1);
        s->setOpacity(255);
        s->setRotation(0);
        s->setPosition(0, 0);
        s->restoreSavedScale(duration);
        s->restoreSavedOpacity(duration);
        s->restoreSavedRotation(duration);
        s->restoreSavedPosition(duration);
        if (duration > 0) {
            EXPECT_FLOAT_EQ(s->getScaleX(), 1) << "nothing yet: the action starts next frame";
            // Half of the 0.5 s has passed after this, so each value is midway: scale x from 1 to
            // 2 gives 1.5, scale y from 1 to 3 gives 2, and position x from 0 to 100 gives 50.
            run(0.25);
            EXPECT_NEAR(s->getScaleX(), 1.5f, 1e-4);
            EXPECT_NEAR(s->getScaleY(), 2.0f, 1e-4);
            EXPECT_NEAR(s->getPositionX(), 50, 1e-3);
            run(0.25);
        }
        EXPECT_FLOAT_EQ(s->getScaleX(), 2) << duration;
        EXPECT_FLOAT_EQ(s->getScaleY(), 3) << duration;
        EXPECT_EQ(s->getOpacity(), 50) << duration;
        EXPECT_FLOAT_EQ(s->getRotation(), 30) << duration;
        EXPECT_EQ(s->getPosition(), Vec2(100, 100)) << duration;
        s->removeFromParent();
    }
}

// The live values are changed between the saves and the restores, so a restore that did nothing
// would leave the changed value and fail its check.
TEST_F(WJStateTest, ImmediateRestoresOfOrderVisibilityAndEnabled) {
    WJLayer* layer = WJLayer::create();
    scene->addChild(layer);
    WJSprite* child = WJSprite::create("pic/a.png");
    layer->addChild(child, 4);
    // The fraction is there to show what saving loses: 7.6 is stored as 7, and the restore further
    // down brings back 7, not 7.6.
    layer->setGlobalZOrder(7.6f);
    layer->saveCurrentProperties();
    child->saveCurrentZOrder();
    layer->saveCurrentEnabled(true);
    EXPECT_EQ(layer->getSavedGlobalZOrder(), 7) << "kept as an int";
    layer->setVisible(false);
    // The second argument carries the change to the child as well, which is why the child's
    // enabled flag is checked after the recursive restore.
    layer->setEnabled(false, true);
    child->setLocalZOrder(9);
    layer->restoreSavedVisible();
    layer->restoreSavedEnabled(true);
    child->restoreSavedZOrder();
    layer->restoreSavedGlobalZOrder();
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(layer->isEnabled());
    EXPECT_TRUE(child->isEnabled());
    EXPECT_EQ(child->getLocalZOrder(), 4);
    EXPECT_FLOAT_EQ(layer->getGlobalZOrder(), 7);
    layer->setSavedEnabled(false, true);
    EXPECT_FALSE(child->getSavedEnabled()) << "the recursive setter reaches direct framework children";
}

// The call combines a 0.2 s wait with a 0.5 s move, so the whole restore takes 0.7 s. The checks
// fall in the first frame, during the wait and after the end.
TEST_F(WJStateTest, RestorePositionWithEnableStepsAndACallback) {
    WJSprite* s = sprite();
    s->saveCurrentPosition();
    s->setPosition(300, 100);
    int called = 0;
    s->restoreSavedPosition(0.5f, false, true, false, 0.2f, [&] { ++called; });
    run(1 / 60.0);
    EXPECT_FALSE(s->isEnabled()) << "disabled while it goes back";
    // About 0.167 s have passed in total after this step, still short of the 0.2 s wait, so the
    // sprite must not have moved. The next step brings the total to about 0.767 s, past the 0.7 s
    // needed.
    run(0.15);
    EXPECT_EQ(s->getPosition(), Vec2(300, 100)) << "still waiting";
    run(0.6);
    EXPECT_EQ(s->getPosition(), Vec2(100, 100));
    EXPECT_TRUE(s->isEnabled());
    EXPECT_EQ(called, 1);
}

// The offset is where a move in starts and where a move out heads. Both leave the node's resting
// position at (200, 300), so they can follow one another without the place drifting.
TEST_F(WJStateTest, MoveInAndOut) {
    WJSprite* s = sprite(Vec2(200, 300));
    // The start state is set by the call itself, before a frame runs: (200, 300) plus (0, -100)
    // gives (200, 200), and the node is hidden until the 0.2 s delay is over.
    s->runActionMoveIn(0.3f, Vec2(0, -100), 0.2f);
    EXPECT_EQ(s->getPosition(), Vec2(200, 200));
    EXPECT_FALSE(s->isVisible());
    run(0.2);
    EXPECT_TRUE(s->isVisible()) << "shown after the delay, 100 points below its place";
    EXPECT_NEAR(s->getPositionY(), 200, 1e-3);
    run(0.3);
    EXPECT_EQ(s->getPosition(), Vec2(200, 300));

    // The move heads for (250, 300). At its end the node is hidden and put back at (200, 300), so
    // a later show finds it in its usual place.
    s->runActionMoveOut(0.3f, Vec2(50, 0), 0);
    run(0.3);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->getPosition(), Vec2(200, 300)) << "back in place, hidden";
}

TEST_F(WJStateTest, DelaysAndRepeatsCallBack) {
    WJSprite* s = sprite();
    // The delayed removal further down takes the sprite off the scene. This reference keeps it
    // alive for the getParent() check, and the release() at the end gives it back.
    s->retain();
    int once = 0, thrice = 0, forever = 0;
    s->runActionDelay(0.5f, [&] { ++once; });
    s->runActionRepeat(0.25f, 3, [&] { ++thrice; });
    ve::Action* loop = s->runActionRepeatForever(0.1f, [&] { ++forever; });
    loop->setTag(1287);
    // In 2 s the single delay fires at 0.5 s, the three repeats are over at 0.75 s, and the
    // endless one fires 2.0 / 0.1 = 20 times and is still found by its tag.
    run(2.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 3);
    EXPECT_EQ(forever, 20);
    EXPECT_EQ(s->getActionByTag(1287), loop);
    s->runActionDelayRemoveSelf(0.1f);
    run(0.2);
    EXPECT_EQ(s->getParent(), nullptr);
    s->release();
}

// A cascading parent passes its opacity down when its children are shown, so fading the child as
// well would apply the fade twice. Without the cascade the child has to be faded by itself.
TEST_F(WJStateTest, SubtreeFadesFollowTheCascadeSwitch) {
    struct Case {
        bool cascade;
        uint8_t childEnd;   // a plain child's own opacity at the end
        uint8_t childStart; // and at the start
    };
    // With the cascade on, the plain child's own opacity stays 255 from start to end. With it off,
    // the child starts at 0 and rises to 255.
    for (const Case& c : {Case{true, 255, 255}, Case{false, 255, 0}}) {
        WJSprite* s = sprite();
        ve::Sprite* plain = ve::Sprite::create("pic/a.png");
        s->addChild(plain);
        s->setCascadeOpacityEnabled(c.cascade);
        s->setOpacity(128);
        // The fade in ends at this saved value, 128, so it must be recorded before the fade sets
        // the opacity to 0.
        s->saveCurrentOpacity();
        s->runActionFadeInSavedOpacity(0.5f, 0, true, 0, true);
        EXPECT_EQ(s->getOpacity(), 0);
        EXPECT_EQ(plain->getOpacity(), c.childStart);
        run(0.5);
        EXPECT_EQ(s->getOpacity(), 128) << "the saved opacity";
        EXPECT_EQ(plain->getOpacity(), c.childEnd) << "plain children fade to 255 when -2 is asked";
        s->removeFromParent();
    }
}

// The tree is layer, then inner and plain, then deep under inner. Visibility stops at the depth
// given, while the opacity change goes all the way down, so the two are checked apart on deep.
TEST_F(WJStateTest, ALayerThatDoesNotCascadeFadesItsChildrenAndShowsByDepth) {
    WJLayer* layer = WJLayer::create();
    layer->setCascadeOpacityEnabled(false);
    scene->addChild(layer);
    WJLayer* inner = WJLayer::create();
    inner->setCascadeOpacityEnabled(false);
    layer->addChild(inner);
    WJSprite* deep = WJSprite::create("pic/a.png");
    inner->addChild(deep);
    ve::Sprite* plain = ve::Sprite::create("pic/a.png");
    layer->addChild(plain);
    // Everything starts hidden, so a node that is visible later was shown by the fade in.
    for (ve::Node* n : std::vector<ve::Node*>{layer, inner, deep, plain}) n->setVisible(false);

    layer->runActionFadeIn(0.4f, 0, true, 1, true);
    run(0.4);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(inner->isVisible()) << "depth 1 shows the first level";
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(deep->isVisible()) << "below the depth nothing is shown";
    EXPECT_EQ(deep->getOpacity(), 255) << "but the fade reaches every level";
    // An odd value makes a change easy to see: if the fade out touched the layer's own opacity,
    // the last check would no longer find 77.
    layer->setOpacity(77);

    layer->runActionFadeOut(0.4f, 0, true, 0, true);
    run(0.4);
    EXPECT_EQ(deep->getOpacity(), 0);
    EXPECT_EQ(plain->getOpacity(), 0);
    EXPECT_FALSE(plain->isVisible()) << "a plain child hides with the layer";
    EXPECT_TRUE(inner->isVisible()) << "framework children below depth 0 are not hidden";
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(layer->getOpacity(), 77) << "the layer itself is not faded";
}

// The holder is offset and scaled, so the follower's values have to be worked out in the space of
// its parent and cannot be copied from the leader.
TEST_F(WJStateTest, FollowingTracksPositionScaleAndRotation) {
    ve::Node* holder = ve::Node::create();
    holder->setPosition(50, 50);
    holder->setScale(2);
    scene->addChild(holder);
    WJSprite* leader = sprite(Vec2(300, 300));
    WJSprite* follower = WJSprite::create("pic/a.png");
    holder->addChild(follower);
    follower->followNode(leader, Vec2(10, 0), true, true);
    EXPECT_EQ(follower->getFollowingNode(), leader);
    leader->setScale(3);
    leader->setRotation(20);
    // One frame is enough, even with no time passing. Position x is (300 - 50) / 2 + 10 = 135, y
    // is (300 - 50) / 2 = 125, and the scale is 3 / 2 = 1.5.
    frame();
    EXPECT_EQ(follower->getPosition(), Vec2(135, 125)) << "(300, 300) in the holder's space, plus the offset";
    EXPECT_FLOAT_EQ(follower->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(follower->getRotationSkewX(), 20);
    // Passing null ends the following, so moving the leader to (0, 0) afterwards must leave the
    // follower where it was.
    follower->followNode(nullptr);
    leader->setPosition(0, 0);
    frame();
    EXPECT_EQ(follower->getPosition(), Vec2(135, 125));
}

TEST_F(WJStateTest, AFollowedNodeRemovedFromTheSceneStaysValid) {
    WJSprite* leader = sprite(Vec2(300, 300));
    WJSprite* follower = sprite(Vec2(0, 0));
    follower->followNode(leader);
    leader->removeFromParent();
    frame();   // the pool drains: without the follower's hold the leader would be freed here
    EXPECT_EQ(leader->getReferenceCount(), 1u);
    EXPECT_EQ(follower->getFollowingNode(), leader);
    // This gives up the last counted reference to the leader, so the leader must not be used after
    // it.
    follower->followNode(nullptr);
}

// The target is shifted and scaled, so a copy keeps its look on screen only if its position and
// scale are converted to the target's space.
TEST_F(WJStateTest, CloneToNodeKeepsSettingsPlacementAndOrder) {
    ve::Node* target = ve::Node::create();
    target->setPosition(100, 0);
    target->setScale(0.5f);
    scene->addChild(target);
    WJSprite* s = sprite(Vec2(200, 100));
    scene->reorderChild(s, 3);
    s->setOnClick([this](ve::Node*, WJTouchEvent*) { log.push_back("clone click"); });
    s->setUserTag(5);
    s->setName("original");
    s->addChild(ve::ColorLayer::create(ve::Color4B(1, 2, 3, 4), 10, 10), -2, 77);
    s->addChild(WJSprite::create("pic/a.png"), 1, 78);
    struct Case {
        int z;
        int expected;
    };
    // The z of -99999 stands for keeping the original's order, here 3, while 8 is taken as given.
    // Position is (200 - 100) / 0.5 = 200 and 100 / 0.5 = 200, and scale is 1 / 0.5 = 2.
    for (const Case& c : {Case{-99999, 3}, Case{8, 8}}) {
        WJBase* copy = s->cloneToNode(target, c.z, true, true);
        ASSERT_NE(copy, nullptr);
        ve::Node* node = copy->nodeInstance();
        EXPECT_EQ(node->getParent(), target);
        EXPECT_EQ(node->getLocalZOrder(), c.expected);
        EXPECT_EQ(node->getPosition(), Vec2(200, 200)) << "the same place on screen";
        EXPECT_FLOAT_EQ(node->getScaleX(), 2);
        EXPECT_EQ(node->getName(), "original");
        EXPECT_EQ(copy->getUserTag(), 5);
        EXPECT_TRUE(copy->isClickAble());
        ASSERT_EQ(node->getChildrenCount(), 2u);
        auto* layer = dynamic_cast<ve::ColorLayer*>(node->getChildByTag(77));
        ASSERT_NE(layer, nullptr) << "plain children copied";
        EXPECT_EQ(layer->getLocalZOrder(), -2);
        EXPECT_EQ(layer->getColor(), ve::Color3B(1, 2, 3));
        EXPECT_NE(WJBase::convertToWJBase(node->getChildByTag(78)), nullptr);
    }
    WJBase* bare = s->clone(false, false);
    EXPECT_FALSE(bare->isClickAble()) << "without touch the callbacks stay behind";
    EXPECT_EQ(bare->nodeInstance()->getChildrenCount(), 1u) << "only framework children";
    // The original moves out of the way, so the tap below can be answered only by a copy. Two
    // copies lie there, yet one click is logged.
    s->setPosition(800, 600);
    tap(200, 100); // the front clone, where the original was
    EXPECT_EQ(log, std::vector<std::string>{"clone click"});
}

TEST_F(WJStateTest, CoordinateHelpers) {
    ve::Node* a = ve::Node::create();
    a->setPosition(100, 100);
    a->setScale(2);
    a->setRotation(10);
    scene->addChild(a);
    WJSprite* s = WJSprite::create("pic/a.png");
    s->setPosition(10, 10);
    s->setScale(1.5f);
    a->addChild(s);
    EXPECT_EQ(s->getPositionWorld(), a->convertToWorldSpace(Vec2(10, 10)));
    // The world point has to be turned into the space of the rotated and scaled parent, so reading
    // it back tests both directions of the conversion.
    s->setPositionWorld(Vec2(300, 300));
    EXPECT_NEAR(s->getPositionWorld().x, 300, 1e-3);
    EXPECT_NEAR(s->getPositionInNode(scene).y, 300, 1e-3);
    // Measured in its own parent the sprite has its scale of 1.5. The From variant on the next
    // line gives 1 for the same pair, so the sprite's own scale is not counted there.
    EXPECT_EQ(s->getScaleInNode(a), Vec2(1.5f, 1.5f));
    EXPECT_EQ(s->getScaleFromNode(a), Vec2(1, 1));
    EXPECT_FLOAT_EQ(s->getRotationInNode(scene), 10);
    EXPECT_FLOAT_EQ(s->getRotationFromNode(a), 0);
}

TEST_F(WJStateTest, InstantActionsActOnTheirNodes) {
    WJSprite* runner = sprite();
    ve::Node* other = ve::Node::create();
    scene->addChild(other);
    runner->setVisible(false);
    other->setVisible(false);
    runner->runAction(WJActionShow::create(other));
    frame();
    EXPECT_TRUE(other->isVisible()) << "the node given, not the one running the action";
    EXPECT_FALSE(runner->isVisible());
    // The four actions take no time, so a single frame runs them all. The hide acts on the node it
    // was given, the other three on the runner.
    runner->runAction(ve::Sequence::create(WJActionHide::create(other), WJActionSetZOrder::create(6),
                                           WJActionSetEnabled::create(false, true),
                                           WJActionSetUserTag::create(2.5f)));
    frame();
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(runner->getLocalZOrder(), 6);
    EXPECT_FALSE(runner->isEnabled());
    EXPECT_FLOAT_EQ(runner->getUserTag(), 2.5f);
    // A plain node has neither an enabled flag nor a user tag of the framework. The actions must
    // get through the frame without needing them, so there is no value to check.
    other->runAction(
        ve::Sequence::create(WJActionSetEnabled::create(false, true), WJActionSetUserTag::create(1)));
    frame(); // plain nodes are left alone
    EXPECT_EQ(WJActionShow::create(other)->clone(), nullptr);
    EXPECT_EQ(WJActionSetEnabled::create(true, true)->reverse(), nullptr);
    EXPECT_EQ(ve::Sequence::create(WJActionSetZOrder::create(1), ve::Delay::create(1))->clone(), nullptr)
        << "a sequence holding one cannot be cloned";
}

TEST_F(WJStateTest, TheRandomWaitStaysInItsBoundsAndIsDrawnEachRound) {
    WJSprite* s = sprite();
    int calls = 0;
    // With both bounds at 1 s the draw has one possible result, which lets the test check the
    // exact moment: no call at 0.99 s, one call at 1.00 s.
    s->runAction(ve::Sequence::create(WJActionDelayTimeRandom::create(1.0f, 1.0f),
                                      ve::Call::create([&] { ++calls; })));
    run(0.99);
    EXPECT_EQ(calls, 0);
    run(0.01);
    EXPECT_EQ(calls, 1) << "equal bounds wait exactly that long";

    WJActionDelayTimeRandom* wait = WJActionDelayTimeRandom::create(0.5f, 1.5f);
    s->runAction(ve::RepeatForever::create(wait));
    std::set<float> lengths;
    // The huge start value makes the very first frame look like a new round, so the first length
    // is collected too.
    double lastElapsed = 1e9;
    // This is 30 s of frames. Even if each round took the full 1.5 s there would be about 20
    // rounds, enough to expect more than 10 different lengths.
    for (int i = 0; i < 60 * 30; ++i) {
        driver.step(1 / 60.0f);
        // Elapsed time grows within a round, so a smaller value means a new round has begun. The
        // shortest round lasts about 30 frames, so looking once a frame misses none.
        if (wait->getElapsed() < lastElapsed) {
            float length = wait->getDuration();
            EXPECT_GE(length, 0.5f);
            EXPECT_LT(length, 1.5f);
            lengths.insert(length);
        }
        lastElapsed = wait->getElapsed();
    }
    EXPECT_GT(lengths.size(), 10u) << "a new length every round";
    EXPECT_FLOAT_EQ(WJActionDelayTimeRandom::create(2.0f, 1.0f)->getDuration(), 2.0f)
        << "reversed bounds: the lower";
}

// The way the game uses it: a wait and a call repeated for ever. The sequence must follow
// the length drawn for each round, not the one drawn when it was made.
TEST_F(WJStateTest, ARepeatedSequenceWaitsADifferentTimeEachRound) {
    WJSprite* s = sprite();
    std::vector<int64_t> callTimes;
    s->runAction(ve::RepeatForever::create(ve::Sequence::create(
        WJActionDelayTimeRandom::create(0.5f, 1.5f), ve::Call::create([&] { callTimes.push_back(clock.nowMs()); }))));
    // A round takes at most 1.5 s plus one frame, so 40 s hold at least 26 calls, above the 20
    // asked for.
    run(40.0);
    ASSERT_GT(callTimes.size(), 20u);
    std::set<int64_t> intervals;
    // Starts at 1 because a gap needs the call before it. The tolerance of 17 ms is one frame,
    // 1000 / 60 = 16.7, rounded up.
    for (size_t i = 1; i < callTimes.size(); ++i) {
        const int64_t gap = callTimes[i] - callTimes[i - 1];
        // Frames are 1/60 s, so a wait ends up to one frame after its length.
        EXPECT_GE(gap, 500 - 17);
        EXPECT_LT(gap, 1500 + 17);
        intervals.insert(gap);
    }
    EXPECT_GT(intervals.size(), 10u) << "the intervals differ between rounds";
}

} // namespace
