// Actions: the timing rule, composites, clone and reverse, easing curves and the action
// manager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/RefList.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

namespace {

using namespace ve;

// Gives each test a node inside a running scene and a driver that advances time by hand, so
// actions progress only when a test steps a frame. The scene and the node are plain pointers
// without a retain of their own: the director keeps the scene and the scene keeps the node.
class ActionTest : public vt::EngineTest {
protected:
    ActionTest() {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // This frame passes before the node exists, so the times counted in the tests start at
        // zero with the first step they make.
        driver.step(1 / 60.0f);
        node = Node::create();
        scene->addChild(node);
    }
    FrameDriver driver;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTest, FirstStepInTheNextFrameAndExactlyOneFinalStep) {
    int updates = 0;
    float lastT = -1;
    struct Probe : ActionInterval {
        // A local struct cannot use the enclosing function's local variables, so the probe reaches
        // the counters through pointers.
        int* updates;
        float* lastT;
        Probe* clone() const override { return nullptr; }
        Probe* reverse() const override { return nullptr; }
        void update(float t) override {
            ++*updates;
            *lastT = t;
        }
    };
    // A new object starts with one reference. The autorelease below hands that one to the pool,
    // and from the next frame on the probe lives by the reference the manager took in runAction.
    auto* probe = new Probe();
    probe->updates = &updates;
    probe->lastT = &lastT;
    probe->setDuration(0.5f);
    probe->autorelease();
    node->runAction(probe);
    // Running an action only registers it. Its first update comes with the next frame and already
    // carries that frame's time.
    EXPECT_EQ(updates, 0);
    // 0.5 s in frames of 0.1 s: steps at 0.1 .. 0.5, the fifth being the final one.
    for (int frame = 1; frame <= 4; ++frame) {
        driver.step(0.1f);
        EXPECT_EQ(updates, frame);
        // Progress is elapsed time over duration, so each 0.1 s of the 0.5 s adds 0.2.
        EXPECT_NEAR(lastT, frame * 0.2f, 1e-5);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    }
    driver.step(0.1f);
    EXPECT_EQ(updates, 5);
    // Compared exactly on purpose: the final step must deliver 1 itself, not a sum of float steps
    // that comes close to it. End values of actions rest on this.
    EXPECT_EQ(lastT, 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // One more frame shows that the finished action has left the manager and is not updated a
    // second time at its end.
    driver.step(0.1f);
    EXPECT_EQ(updates, 5);
}

TEST_F(ActionTest, DurationsReachedByFramesOfASixtieth) {
    // d seconds at 60 frames per second end in frame round(d * 60) after the run.
    for (float d : {0.1f, 0.25f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(d);
        // MoveBy is relative, so the node goes back to the origin for each duration to end at 60
        // again.
        node->setPosition(0, 0);
        node->runAction(MoveBy::create(d, Vec2(60, 0)));
        int frames = 0;
        // The limit of 1000 frames turns an action that does not end into a failed expectation
        // instead of a hang; the longest case needs 120.
        while (node->getNumberOfRunningActions() > 0 && frames < 1000) {
            driver.step(1 / 60.0f);
            ++frames;
        }
        // For instance, 0.25 s has to take exactly 15 frames and 0.1 s exactly 6. Rounding, not
        // truncating, keeps float noise in the product from costing a frame.
        EXPECT_EQ(frames, static_cast<int>(std::lround(d * 60)));
        EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    }
}

TEST_F(ActionTest, SequenceHandsOverLeftoverTime) {
    std::vector<std::string> log;
    node->runAction(Sequence::create(MoveBy::create(0.25f, Vec2(100, 0)), Call::create([&] { log.push_back("a"); }),
                                     MoveBy::create(0.25f, Vec2(0, 100)),
                                     Call::create([&](Node* n) { log.push_back(n == node ? "b on node" : "b"); })));
    // 0.2 s of the 0.25 s move is 80 percent of the way, so x is 80 and no call has fired.
    driver.step(0.2f);
    EXPECT_NEAR(node->getPositionX(), 80, 1e-3);
    driver.step(0.2f); // 0.05 past the first move: the second has moved by 20
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    // At 0.4 s the first move is complete and the second has had 0.4 - 0.25 = 0.15 s of its 0.25
    // s, hence 60 of 100 points. If the leftover time were lost at the handover, y would still be
    // 0 here.
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
    driver.step(0.1f);
    // The total is now 0.5 s, so the last move and the call after it finish in the same frame. The
    // second callback takes a node and receives the one the sequence runs on.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b on node"}));
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, DelayThenCallAndRepeats) {
    int calls = 0;
    node->runAction(Sequence::create(Delay::create(0.5f), Call::create([&] { ++calls; })));
    int frames = 0;
    while (calls == 0 && frames < 100) {
        driver.step(1 / 60.0f);
        ++frames;
    }
    // The call fires in the frame in which the delay ends, 0.5 * 60 = 30, and not one frame later.
    EXPECT_EQ(frames, 30);

    int repeats = 0;
    node->runAction(Repeat::create(Sequence::create(Delay::create(0.1f), Call::create([&] { ++repeats; })), 3));
    // Three rounds take only 0.3 s; the rest of the second shows that no fourth round starts.
    driver.advance(1.0);
    EXPECT_EQ(repeats, 3);

    int forever = 0;
    // The pointer is kept because this action does not end by itself and has to be stopped by hand
    // below.
    Action* endless =
        node->runAction(RepeatForever::create(Sequence::create(Delay::create(0.1f), Call::create([&] { ++forever; }))));
    driver.step(0.35f); // overruns are carried into the next round
    // Rounds end at 0.1, 0.2 and 0.3 s, all within the one long frame, and 0.05 s is left over.
    // With the next second the total is 1.35 s, which makes 13 rounds.
    EXPECT_EQ(forever, 3);
    driver.advance(1.0);
    EXPECT_EQ(forever, 13);
    EXPECT_FALSE(endless->isDone());
    node->stopAction(endless);

    node->setPosition(0, 0);
    // At double speed 0.25 s counts as 0.5 s of the move, so it is halfway after the first step
    // and done after the second.
    node->runAction(Speed::create(MoveBy::create(1, Vec2(100, 0)), 2));
    driver.step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    driver.step(0.25f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ParallelAndStackingMoves) {
    node->runAction(Parallel::create(MoveBy::create(1, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 50)),
                                     FadeTo::create(1, 0), ScaleTo::create(0.5f, 2, 3)));
    // After half a second the long move has made 50 in x and the short one all of its 50 in y.
    // Both act on the same position, so each must add its own share and not overwrite the other's.
    // The scales are compared exactly because ScaleTo has reached its end.
    driver.step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 3);
    // Halfway from 255 to 0 is 127.5, which is cut to 127.
    EXPECT_EQ(node->getOpacity(), 127);
    driver.step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, IntervalActionEndValues) {
    struct Case {
        const char* name;
        FiniteTimeAction* action;
        // Expected absolute end position. The By actions add to the start of (10, 10): JumpBy with
        // (30, 0) lands on (40, 10). In the bezier cases the first vector is the end point and the
        // other two are the control points, so BezierBy ends at (10 + 20, 10 + 0), while BezierTo
        // ends at its first vector itself.
        Vec2 position;
        // The angle is not brought back into 0 to 360. RotateTo 20 from 350 goes 30 forwards and
        // ends at 380, where the long way would go 330 back; RotateBy -90 ends at 260.
        float rotation, scale;
        uint8_t opacity;
        Color3B color;
    };
    // Start: position (10, 10), rotation 350, scale 2, opacity 100, colour white.
    std::vector<Case> cases = {
        {"MoveTo", MoveTo::create(0.3f, Vec2(-5, 7)), {-5, 7}, 350, 2, 100, Color3B::WHITE},
        {"RotateTo the short way", RotateTo::create(0.3f, 20), {10, 10}, 380, 2, 100, Color3B::WHITE},
        {"RotateBy", RotateBy::create(0.3f, -90), {10, 10}, 260, 2, 100, Color3B::WHITE},
        {"ScaleBy", ScaleBy::create(0.3f, 1.5f), {10, 10}, 350, 3, 100, Color3B::WHITE},
        {"FadeIn", FadeIn::create(0.3f), {10, 10}, 350, 2, 255, Color3B::WHITE},
        {"FadeOut", FadeOut::create(0.3f), {10, 10}, 350, 2, 0, Color3B::WHITE},
        {"TintTo", TintTo::create(0.3f, 10, 20, 30), {10, 10}, 350, 2, 100, Color3B(10, 20, 30)},
        {"JumpBy lands", JumpBy::create(0.3f, Vec2(30, 0), 50, 3), {40, 10}, 350, 2, 100, Color3B::WHITE},
        {"JumpTo", JumpTo::create(0.3f, Vec2(0, 0), 50, 2), {0, 0}, 350, 2, 100, Color3B::WHITE},
        {"BezierBy", BezierBy::create(0.3f, {Vec2(20, 0), Vec2(0, 40), Vec2(20, 40)}), {30, 10}, 350, 2, 100,
         Color3B::WHITE},
        {"BezierTo", BezierTo::create(0.3f, {Vec2(1, 2), Vec2(0, 40), Vec2(20, 40)}), {1, 2}, 350, 2, 100,
         Color3B::WHITE},
        {"Place", Place::create(Vec2(3, 4)), {3, 4}, 350, 2, 100, Color3B::WHITE},
    };
    // The frames drain the autorelease pool: keep the later cases alive.
    RefList<FiniteTimeAction> keep;
    for (const Case& c : cases) keep.pushBack(c.action);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one node, so every property is set again. Otherwise a fade, tint or turn
        // from one case would become the start of the next.
        node->setPosition(10, 10);
        node->setRotation(350);
        node->setScale(2);
        node->setOpacity(100);
        node->setColor(Color3B::WHITE);
        node->runAction(c.action);
        // Longer than the 0.3 s of the cases, so each action has ended before the next one starts
        // on the node.
        driver.advance(0.4);
        EXPECT_TRUE(node->getPosition().fuzzyEquals(c.position, 1e-3f))
            << node->getPositionX() << "," << node->getPositionY();
        EXPECT_NEAR(node->getRotation(), c.rotation, 1e-3);
        EXPECT_NEAR(node->getScale(), c.scale, 1e-5);
        EXPECT_EQ(node->getOpacity(), c.opacity);
        EXPECT_EQ(node->getColor(), c.color);
    }
}

TEST_F(ActionTest, JumpAndBezierMidpoints) {
    // The jump is a parabola with its top at half time, so at 0.5 s the node is 50 along and at
    // the full height of 40.
    node->runAction(JumpBy::create(1, Vec2(100, 0), 40, 1));
    driver.step(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(50, 40), 1e-3f));
    // The jump is only half done; left running, it would go on moving the node during the bezier.
    node->stopAllActions();
    node->setPosition(0, 0);
    // With end (100, 0) and controls (0, 100) and (100, 100), the weights at 0.5 are 0.375 for
    // each control and 0.125 for the end. That gives x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 =
    // 75.
    node->runAction(BezierBy::create(1, {Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)}));
    driver.step(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(50, 75), 1e-3f));
}

TEST_F(ActionTest, CloneAndReverse) {
    struct Case {
        const char* name;
        FiniteTimeAction* action;
        // Actions with an absolute target do not know where they will start, so they return null
        // for a reverse. A sequence holding such an action has none either.
        bool hasReverse;
        Vec2 reversedMove; // where the reverse takes a node at (0, 0)
    };
    std::vector<Case> cases = {
        {"MoveBy", MoveBy::create(0.2f, Vec2(10, 5)), true, {-10, -5}},
        {"MoveTo", MoveTo::create(0.2f, Vec2(10, 5)), false, {}},
        {"JumpBy", JumpBy::create(0.2f, Vec2(10, 0), 5, 1), true, {-10, 0}},
        {"BezierBy", BezierBy::create(0.2f, {Vec2(10, 0), Vec2(0, 5), Vec2(10, 5)}), true, {-10, 0}},
        {"Sequence", Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), MoveBy::create(0.1f, Vec2(0, 1))), true,
         {-1, -1}},
        {"Sequence with MoveTo", Sequence::create(MoveTo::create(0.1f, Vec2(1, 0))), false, {}},
        {"Repeat", Repeat::create(MoveBy::create(0.1f, Vec2(2, 0)), 2), true, {-4, 0}},
        {"Ease", EaseSineIn::create(MoveBy::create(0.2f, Vec2(3, 0))), true, {-3, 0}},
        {"Place", Place::create(Vec2(1, 1)), false, {}},
        {"Call", Call::create([] {}), false, {}},
        {"RemoveSelf", RemoveSelf::create(), false, {}},
        {"Show", Show::create(), true, {}},
    };
    // The reverses are run for several frames inside the loop, so the originals of later cases
    // need a reference of their own here too.
    RefList<FiniteTimeAction> keep;
    for (const Case& c : cases) keep.pushBack(c.action);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Action* copy = c.action->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, c.action);
        Action* back = c.action->reverse();
        EXPECT_EQ(back != nullptr, c.hasReverse);
        // A zero move marks a reverse that exists but has no movement to check, such as that of
        // Show.
        if (!back || c.reversedMove == Vec2::ZERO) continue;
        node->setPosition(0, 0);
        node->runAction(back);
        // The longest case takes 0.2 s, so every reverse is finished by now.
        driver.advance(0.3);
        EXPECT_TRUE(node->getPosition().fuzzyEquals(c.reversedMove, 1e-3f));
    }
    // Reverses of the instant toggles and the ease wrappers are their opposites.
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineIn::create(MoveBy::create(1, Vec2(1, 1)))->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
}

// The curves are plain functions of progress and need neither scene nor director, so this test
// does without the fixture.
TEST(EasingTest, CurvesAtPoints) {
    using namespace ve::easing;
    struct Case {
        const char* name;
        // Holds only curves that take progress alone; those with further parameters are checked
        // one by one after the loop.
        float (*curve)(float);
        float t, value;
    };
    const Case cases[] = {
        {"sineIn", sineIn, 0.5f, 0.2928932f},     {"sineOut", sineOut, 0.5f, 0.7071068f},
        {"sineInOut", sineInOut, 0.25f, 0.1464466f}, {"quadIn", quadIn, 0.5f, 0.25f},
        {"quadOut", quadOut, 0.5f, 0.75f},         {"quadInOut", quadInOut, 0.75f, 0.875f},
        {"cubicIn", cubicIn, 0.5f, 0.125f},        {"cubicOut", cubicOut, 0.5f, 0.875f},
        {"cubicInOut", cubicInOut, 0.25f, 0.0625f}, {"quartIn", quartIn, 0.5f, 0.0625f},
        {"quartOut", quartOut, 0.5f, 0.9375f},     {"quartInOut", quartInOut, 0.25f, 0.03125f},
        {"quintIn", quintIn, 0.5f, 0.03125f},      {"quintOut", quintOut, 0.5f, 0.96875f},
        {"quintInOut", quintInOut, 0.25f, 0.015625f}, {"expoIn", expoIn, 0.5f, 0.03125f},
        {"expoOut", expoOut, 0.5f, 0.96875f},      {"expoInOut", expoInOut, 0.25f, 0.015625f},
        {"circIn", circIn, 0.5f, 0.1339746f},      {"circOut", circOut, 0.5f, 0.8660254f},
        {"circInOut", circInOut, 0.25f, 0.0669873f}, {"backIn", backIn, 0.5f, -0.0876975f},
        {"backOut", backOut, 0.5f, 1.0876975f},    {"backInOut", backInOut, 0.25f, -0.0996818f},
        {"bounceOut", bounceOut, 0.5f, 0.765625f}, {"bounceIn", bounceIn, 0.5f, 0.234375f},
        {"bounceInOut", bounceInOut, 0.25f, 0.1171875f}, {"bounceOut end", bounceOut, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // The in-out curves are sampled at 0.25 or 0.75, inside one half, because the middle would
        // say little about their shape. quartInOut at 0.25, for example, is half of quartIn at
        // 0.5: 0.0625 / 2 = 0.03125. The back curves leave the range 0 to 1 on purpose.
        EXPECT_NEAR(c.curve(c.t), c.value, 2e-6) << c.name;
        // Every curve must start at 0 and end at 1, or an eased action would jump at its start or
        // miss its target.
        EXPECT_NEAR(c.curve(0), 0, 1e-6) << c.name;
        EXPECT_NEAR(c.curve(1), 1, 1e-6) << c.name;
    }
    // The swing at half time is 2^-5 * sin(150 degrees) = 0.015625 above 1. The in curve mirrors
    // this below 0, and the in-out curve at 0.25 shows half of that.
    EXPECT_NEAR(elasticOut(0.5f), 1.015625f, 1e-5);
    EXPECT_NEAR(elasticIn(0.5f), -0.015625f, 1e-5);
    EXPECT_NEAR(elasticInOut(0.25f), -0.0078125f, 1e-5);
    // The second argument is the period of the swing; a longer one changes the value at the same
    // progress.
    EXPECT_NEAR(elasticOut(0.3f, 0.5f), 1.1011271f, 1e-5);
    // The rate is an exponent: in gives 0.5^2 = 0.25, and out uses its inverse, 0.25^(1/2) = 0.5.
    // The in-out form applies it to each half, so 0.25 gives 0.5^2 / 2 = 0.125.
    EXPECT_NEAR(rateIn(0.5f, 2), 0.25f, 1e-6);
    EXPECT_NEAR(rateOut(0.25f, 2), 0.5f, 1e-6);
    EXPECT_NEAR(rateInOut(0.25f, 2), 0.125f, 1e-6);
    EXPECT_NEAR(rateInOut(0.75f, 2), 0.875f, 1e-6);
    EXPECT_NEAR(bezier(0.5f, 0, 0.2f, 0.8f, 1), 0.5f, 1e-6);
    // A cubic in one dimension: with values 0, 1, 1, 1 it is 1 - (1 - t)^3, so 0.25 gives 1 -
    // 0.421875 = 0.578125.
    EXPECT_NEAR(bezier(0.25f, 0, 1, 1, 1), 0.578125f, 1e-6);
    // Tween types as layout timelines number them.
    EXPECT_NEAR(tweenTo(0.5f, 2, {}), sineOut(0.5f), 1e-7);
    // Type 23 takes its period from the first parameter and falls back to 0.3 when the list is
    // empty, as the next line shows.
    EXPECT_NEAR(tweenTo(0.5f, 23, {0.5f}), elasticOut(0.5f, 0.5f), 1e-7);
    EXPECT_NEAR(tweenTo(0.5f, 23, {}), elasticOut(0.5f, 0.3f), 1e-7);
    // The number 99 has no curve of its own here and must still give a usable result, sineInOut.
    EXPECT_NEAR(tweenTo(0.25f, 99, {}), sineInOut(0.25f), 1e-7);
    // Type -1 is a custom curve of four points stored as x, y pairs. The result depends on the y
    // values, here 0, 1, 1, 1. Without parameters, progress passes through unchanged.
    EXPECT_NEAR(tweenTo(0.25f, -1, {0, 0, 0, 1, 0, 1, 0, 1}), bezier(0.25f, 0, 1, 1, 1), 1e-7);
    EXPECT_NEAR(tweenTo(0.25f, -1, {}), 0.25f, 1e-7);
}

TEST_F(ActionTest, EaseWrappersShapeProgress) {
    node->runAction(EaseIn::create(MoveBy::create(1, Vec2(100, 0)), 2));
    driver.step(0.5f);
    // The rate 2 squares the progress: 0.5 becomes 0.25, so the move stands at 25 and not at 50.
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    driver.step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    node->setPosition(0, 0);
    auto* bezier = EaseBezier::create(MoveBy::create(1, Vec2(100, 0)));
    bezier->setBezierParameters(0, 1, 1, 1);
    node->runAction(bezier);
    driver.step(0.25f);
    // The same curve as in the easing test: progress 0.25 becomes 0.578125, times 100 points.
    EXPECT_NEAR(node->getPositionX(), 57.8125f, 1e-3);
}

TEST_F(ActionTest, ManagerTagsPauseAndRemoval) {
    ActionManager* manager = Director::getInstance()->getActionManager();
    Action* tagged = MoveBy::create(1, Vec2(10, 0));
    tagged->setTag(7);
    node->runAction(tagged);
    Action* other = RotateBy::create(1, 90);
    other->setTag(7);
    node->runAction(other);
    node->runAction(FadeOut::create(1));
    // Two actions share tag 7, and the lookup returns the one that was added first. Stopping by
    // tag likewise removes only that one, after which the second is found.
    EXPECT_EQ(node->getActionByTag(7), tagged);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), other);
    // The manager has dropped this action, but it can still be cloned: no frame has run since it
    // was created, so the autorelease pool has not been drained.
    node->runAction(tagged->clone())->setTag(7);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // Both remaining actions with tag 7, the rotation and the clone, are gone; only the untagged
    // fade is left.
    EXPECT_EQ(manager->getNumberOfRunningActions(), 1u);
    manager->pauseTarget(node);
    // The time that passes while the target is paused must not count. The fade is still at 255
    // here and reaches half only after the 0.5 s that follow the resume.
    driver.step(0.5f);
    EXPECT_EQ(node->getOpacity(), 255);
    manager->resumeTarget(node);
    driver.step(0.5f);
    EXPECT_EQ(node->getOpacity(), 127);
    // An action that removes its own node ends cleanly.
    Node* doomed = Node::create();
    doomed->retain(); // the scene's reference goes with RemoveSelf; keep it to look at
    scene->addChild(doomed);
    // The move after RemoveSelf is there to show that the sequence does not carry on once its node
    // has left the scene, although 0.1 s of the advance is still to come.
    doomed->runAction(Sequence::create(Delay::create(0.1f), RemoveSelf::create(), MoveBy::create(1, Vec2(1, 0))));
    driver.advance(0.2);
    EXPECT_EQ(doomed->getParent(), nullptr);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(doomed), 0u);
    doomed->release();
    node->stopAllActions();
    // The fade was still running until the line above. A total of zero also shows that the removed
    // node left nothing behind in the manager.
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0u);
}

} // namespace
