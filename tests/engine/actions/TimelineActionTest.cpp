// The timeline action: tweens between key frames, jumps, named ranges, loops, the
// last-frame and frame-event callbacks, binding and clones.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/actions/TimelineAction.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

namespace {

using namespace ve;

// Builds one timeline action of 60 frames with a position track and an event track, both for the
// node tagged 11 below the root. The tests start it themselves, because where and how it is
// started is part of what they check.
class TimelineActionTest : public vt::EngineTest {
protected:
    TimelineActionTest() {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        driver.step(1 / 60.0f);
        root = Node::create();
        scene->addChild(root);
        target = Node::create();
        target->setTag(11);
        root->addChild(target);

        action = TimelineAction::create();
        action->retain(); // looked at after the manager has dropped it
        // Counted in animation frames. At normal speed one lasts a sixtieth of a second, so a
        // driver frame advances the animation by one.
        action->setDuration(60);
        Timeline* moves = Timeline::create();
        moves->setActionTag(11);
        moves->addFrame(position(0, Vec2(0, 0), true, 0));
        moves->addFrame(position(20, Vec2(100, 0), true, 2)); // from here to 40: sine out
        moves->addFrame(position(40, Vec2(100, 100), false, 0)); // holds until 60
        moves->addFrame(position(60, Vec2(0, 0), true, 0));
        action->addTimeline(moves);
        Timeline* events = Timeline::create();
        events->setActionTag(11);
        for (int index : {10, 30}) {
            EventFrame* e = EventFrame::create();
            e->setFrameIndex(index);
            e->setEvent("at " + std::to_string(index));
            events->addFrame(e);
        }
        action->addTimeline(events);
        // The two ranges share frame 20, so the end pose of the first is the start pose of the
        // second.
        action->addAnimationInfo({"first", 0, 20});
        action->addAnimationInfo({"middle", 20, 40});
        // The cast relies on this callback being given event frames only. Both callbacks write to
        // the same log, so a test can check their order as well as their number.
        action->setFrameEventCallFunc([this](TimelineFrame* f) { log.push_back(static_cast<EventFrame*>(f)->getEvent()); });
        action->setLastFrameCallFunc([this] { log.push_back("last"); });
    }
    // Gives back the reference taken by the retain in the constructor.
    ~TimelineActionTest() override { action->release(); }
    // Builds one key frame. The tween flag and the type describe the way from this key to the next
    // one, not the way that leads to it. Type 0 is linear and type 2 is sine out.
    static PositionFrame* position(int index, Vec2 p, bool tween, int type) {
        PositionFrame* f = PositionFrame::create();
        f->setFrameIndex(index);
        f->setPosition(p);
        f->setTween(tween);
        f->setTweenType(type);
        return f;
    }
    void frames(int n) { driver.stepFrames(n); }

    FrameDriver driver;
    Scene* scene = nullptr;
    Node* root = nullptr;
    Node* target = nullptr;
    TimelineAction* action = nullptr;
    std::vector<std::string> log;
};

TEST_F(TimelineActionTest, TweensJumpsAndEvents) {
    // Running comes first, because it binds the tracks to the tagged nodes below the root; the
    // jump then has a node to pose.
    root->runAction(action);
    action->gotoFrameAndPlay(0, false);
    struct Step {
        int frames;
        Vec2 position;
    };
    // The easing of a key frame shapes the way to the next one; without the tween flag
    // the value jumps at the next key frame.
    const Step steps[] = {{10, {50, 0}}, {10, {100, 0}}, {10, {100, 70.7107f}}, {10, {100, 100}}, {10, {100, 100}}};
    // At frame 30 the second stretch is half done, and sine out of 0.5 is 0.7071, hence y =
    // 70.7107. At frame 50 the node still stands where key 40 put it, since that key does not
    // tween.
    for (const Step& s : steps) {
        frames(s.frames);
        EXPECT_TRUE(target->getPosition().fuzzyEquals(s.position, 1e-3f))
            << action->getCurrentFrame() << ": " << target->getPositionX() << "," << target->getPositionY();
    }
    // Each event fires once as playback passes its frame, and the last-frame callback is still to
    // come at frame 50.
    EXPECT_EQ(log, (std::vector<std::string>{"at 10", "at 30"}));
    frames(10);
    EXPECT_EQ(action->getCurrentFrame(), 60);
    EXPECT_EQ(log.back(), "last");
    EXPECT_FALSE(action->isPlaying());
    driver.step(1 / 60.0f); // done: the manager drops it
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(TimelineActionTest, RangesLoopAndPause) {
    root->runAction(action);
    action->play("middle", true);
    // Starting a range poses the node at once, before any frame has run.
    EXPECT_EQ(target->getPosition(), Vec2(100, 0));
    frames(20); // reaches 40: last frame, then wraps to 20
    EXPECT_EQ(log, (std::vector<std::string>{"at 30", "last"}));
    EXPECT_EQ(action->getCurrentFrame(), 20);
    frames(20);
    // The second round fires the event and the last-frame callback again, so both count per round
    // and not per start.
    EXPECT_EQ(log, (std::vector<std::string>{"at 30", "last", "at 30", "last"}));
    EXPECT_TRUE(action->isPlaying());
    action->gotoFrameAndPause(35);
    // Frame 35 is 15 / 20 = 0.75 of the way from key 20 to key 40, and sine out of 0.75 is
    // 0.92388.
    EXPECT_TRUE(target->getPosition().fuzzyEquals(Vec2(100, 92.388f), 1e-3f));
    frames(5);
    EXPECT_EQ(action->getCurrentFrame(), 35);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u); // paused, not done
    // A jump into the middle of an event's span does not fire it; landing on it does.
    action->gotoFrameAndPause(31);
    action->gotoFrameAndPause(10);
    EXPECT_EQ(log.back(), "at 10");
    // An unknown name changes nothing: the action stays on the frame it was on.
    action->play("nowhere", false);
    EXPECT_EQ(action->getCurrentFrame(), 10);
}

TEST_F(TimelineActionTest, TimeSpeedAndDuration) {
    action->setTimeSpeed(2);
    // Double speed halves the time per animation frame, from 1/60 to 1/120 s, so five driver
    // frames cover ten animation frames.
    EXPECT_DOUBLE_EQ(action->getFrameInterval(), 1 / 120.0);
    root->runAction(action);
    action->play("first", false);
    frames(5);
    EXPECT_EQ(action->getCurrentFrame(), 10);
    frames(5);
    EXPECT_EQ(target->getPosition(), Vec2(100, 0));
    // The last-frame callback belongs to the end of the range being played, here frame 20, and not
    // to the end of the whole action at 60.
    EXPECT_EQ(log, (std::vector<std::string>{"at 10", "last"}));
}

TEST_F(TimelineActionTest, HugeSpeedsLandOnTheEndOrTheStartFrame) {
    root->runAction(action);
    // At this speed a single step goes further than an int frame number can hold. Playback must
    // still end on a real frame: the end frame without a loop, and the start frame with one, where
    // it goes on playing.
    action->setTimeSpeed(1e30f);
    action->gotoFrameAndPlay(0, false);
    frames(1);
    EXPECT_EQ(action->getCurrentFrame(), 60);
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(log.back(), "last");
    action->setTimeSpeed(std::numeric_limits<float>::infinity());
    action->gotoFrameAndPlay(0, true);
    frames(1);
    EXPECT_EQ(action->getCurrentFrame(), 0);
    EXPECT_TRUE(action->isPlaying());
}

TEST_F(TimelineActionTest, CloneIsDeepAndBindsAgain) {
    // The copy is not retained, which is enough because no frame runs in this test and the pool is
    // not drained; the jump below poses the node without one.
    TimelineAction* copy = action->clone();
    EXPECT_EQ(copy->getDuration(), 60);
    EXPECT_TRUE(copy->isAnimationInfoExists("middle"));
    ASSERT_EQ(copy->getTimelines().size(), 2u);
    EXPECT_NE(copy->getTimelines()[0], action->getTimelines()[0]);
    EXPECT_NE(copy->getTimelines()[0]->getFrames()[0], action->getTimelines()[0]->getFrames()[0]);
    EXPECT_EQ(copy->getTimelinesByTag().at(11).size(), 2u);
    // Changing the copy leaves the original alone.
    static_cast<PositionFrame*>(copy->getTimelines()[0]->getFrames()[1])->setPosition(Vec2(-1, -1));
    EXPECT_EQ(static_cast<PositionFrame*>(action->getTimelines()[0]->getFrames()[1])->getPosition(), Vec2(100, 0));

    // Bound to the tagged node of whatever tree runs it; later nodes with the tag win.
    Node* other = Node::create();
    Node* first = Node::create();
    first->setTag(11);
    Node* second = Node::create();
    second->setTag(11);
    other->addChild(first);
    other->addChild(second);
    scene->addChild(other);
    other->runAction(copy);
    // Frame 20 is the key that was changed in the copy, so the node bound to the copy shows (-1,
    // -1). The fixture's target stays at zero because it is in another tree.
    copy->gotoFrameAndPause(20);
    EXPECT_EQ(second->getPosition(), Vec2(-1, -1));
    EXPECT_EQ(first->getPosition(), Vec2::ZERO);
    EXPECT_EQ(target->getPosition(), Vec2::ZERO);
    copy->removeTimeline(copy->getTimelines()[0]);
    // Removing a timeline must also take it out of the lookup by tag; only the event track is left
    // under 11.
    EXPECT_EQ(copy->getTimelinesByTag().at(11).size(), 1u);
    EXPECT_EQ(copy->reverse(), nullptr);
}

TEST_F(TimelineActionTest, DiscreteFrameKinds) {
    TimelineAction* kinds = TimelineAction::create();
    kinds->setDuration(10);
    // Makes a track of two keys, the first argument at frame 0 and the second at frame 10, for the
    // same node as the other tracks. Each track drives a different property, so they do not
    // disturb each other.
    auto add = [&](TimelineFrame* a, TimelineFrame* b) {
        Timeline* t = Timeline::create();
        t->setActionTag(11);
        a->setFrameIndex(0);
        b->setFrameIndex(10);
        t->addFrame(b); // out of order on purpose: frames sort by index
        t->addFrame(a);
        kinds->addTimeline(t);
    };
    auto visible = [](bool v) {
        VisibleFrame* f = VisibleFrame::create();
        f->setVisible(v);
        return f;
    };
    auto z = [](int v) {
        ZOrderFrame* f = ZOrderFrame::create();
        f->setZOrder(v);
        return f;
    };
    auto alpha = [](uint8_t v) {
        AlphaFrame* f = AlphaFrame::create();
        f->setAlpha(v);
        return f;
    };
    auto color = [](Color3B v) {
        ColorFrame* f = ColorFrame::create();
        f->setColor(v);
        return f;
    };
    auto anchor = [](Vec2 v) {
        AnchorPointFrame* f = AnchorPointFrame::create();
        f->setAnchorPoint(v);
        return f;
    };
    add(visible(true), visible(false));
    add(z(1), z(5));
    add(alpha(0), alpha(200));
    add(color(Color3B(0, 0, 0)), color(Color3B(200, 100, 50)));
    add(anchor(Vec2(0, 0)), anchor(Vec2(1, 1)));
    root->runAction(kinds);
    // Frame 5 is halfway between the keys. Opacity and colour are blended, 200 / 2 = 100 and (200,
    // 100, 50) / 2 = (100, 50, 25), while visibility, z order and anchor point keep the first
    // key's value.
    kinds->gotoFrameAndPause(5);
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(target->getLocalZOrder(), 1);
    EXPECT_EQ(target->getOpacity(), 100);
    EXPECT_EQ(target->getColor(), Color3B(100, 50, 25));
    EXPECT_EQ(target->getAnchorPoint(), Vec2(0, 0));
    // Landing exactly on the second key applies its values, so the properties that are not blended
    // switch here and not a frame later.
    kinds->gotoFrameAndPause(10);
    EXPECT_FALSE(target->isVisible());
    EXPECT_EQ(target->getLocalZOrder(), 5);
    EXPECT_EQ(target->getAnchorPoint(), Vec2(1, 1));
    // Before the first key frame the node shows the first one.
    InnerActionFrame* inner = InnerActionFrame::create();
    inner->setAnimationName("-- ALL --");
    inner->setInnerActionType(InnerActionFrame::NoLoopAction);
    TimelineFrame* innerCopy = inner->clone();
    EXPECT_EQ(static_cast<InnerActionFrame*>(innerCopy)->getAnimationName(), "-- ALL --");
    // The test sets only a name and a type, yet the copy has to report that it enters by name.
    EXPECT_TRUE(static_cast<InnerActionFrame*>(innerCopy)->isEnterWithName());
}

} // namespace
