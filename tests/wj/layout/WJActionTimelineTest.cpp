// Layout timelines: reading the frame kinds, binding by action tag, the play operations on
// clones, limiting a clone to one range, durations, key-frame position editing and the
// nested-layout frame.
#include <gtest/gtest.h>

#include <cmath>

#include "LayoutTestSupport.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/Timeline.h"
#include "engine/actions/TimelineFrames.h"
#include "engine/io/Json.h"
#include "wj/layout/WJActionTimeline.h"
#include "wj/layout/WJInnerActionFrame.h"
#include "wj/layout/WJLayerJson2x.h"

namespace {

// The template and its clones carry this tag, so it finds a layout's running animations on a node.
constexpr int kLayoutTag = WJActionTimeline::kLayoutActionTag;

class WJActionTimelineTest : public vtl::LayoutTest {
protected:
    // Adds the layout to the running scene, which lets its actions advance. A failed load is
    // recorded here but still returns null, since ASSERT_* cannot be used in a function that
    // returns a value; callers therefore check the result themselves.
    WJLayerJson2x* load(const std::string& name) {
        WJLayerJson2x* layout = WJLayerJson2x::create(name);
        EXPECT_NE(layout, nullptr) << name;
        if (layout) scene->addChild(layout);
        return layout;
    }
    // Tells two empty cases apart: -1 when no timeline is bound to the tag, 0 when there is one
    // without key frames. Only the first timeline of a tag is counted.
    static int framesOf(WJActionTimeline* action, int tag) {
        auto it = action->getTimelinesByTag().find(tag);
        if (it == action->getTimelinesByTag().end()) return -1;
        return static_cast<int>(it->second.front()->getFrames().size());
    }
    // Runs one timeline text through the reader and hands back its first frame, or null if the
    // reader kept none. The parsed document is gone on return, so a frame has to hold its own
    // copies of what it read.
    static ve::TimelineFrame* readOne(const std::string& timelineJson) {
        auto document = ve::json::parse(timelineJson, "test");
        ve::Timeline* timeline = WJActionTimeline::readTimeline(document.get());
        return timeline->getFrames().empty() ? nullptr : timeline->getFrames().front();
    }
    // Counts by stopping: getActionByTag gives one action at a time, so each has to be removed
    // before the next can be seen. Afterwards none is left running, so a test that still needs its
    // animations must not call this before it is done with them.
    size_t layoutAnimations(ve::Node* node) {
        size_t running = 0;
        while (ve::Action* action = node->getActionByTag(kLayoutTag)) {
            node->stopAction(action);
            ++running;
        }
        return running;
    }
};

TEST_F(WJActionTimelineTest, ReadsEveryFrameKind) {
    auto* texture = dynamic_cast<ve::TextureFrame*>(readOne(
        R"({"Property":"FileData","Frames":[{"FrameIndex":4,"TextureFile":{"Type":"Normal","Path":"pic/red.png"}}]})"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getFrameIndex(), 4);
    EXPECT_EQ(texture->getTextureName(), ve::FileUtils::getInstance()->fullPathForFilename("pic/red.png"));
    EXPECT_FALSE(texture->isSpriteFrameName());
    // For a picture out of a sheet the frame's name comes from "Plist" and not from "Path", and it
    // is kept as written instead of being resolved to a full path.
    auto* framed = dynamic_cast<ve::TextureFrame*>(readOne(
        R"({"Property":"FileData","Frames":[{"TextureFile":{"Type":"PlistSubImage","Path":"x","Plist":"a.plist"}}]})"));
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getTextureName(), "a.plist");
    EXPECT_TRUE(framed->isSpriteFrameName());

    // Channels keep their low 8 bits, so 258 becomes 258 - 256 = 2; the missing blue becomes 255.
    auto* colour = dynamic_cast<ve::ColorFrame*>(
        readOne(R"({"Property":"CColor","Frames":[{"Color":{"R":258,"G":7},"Tween":false}]})"));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getColor(), ve::Color3B(2, 7, 255));
    EXPECT_FALSE(colour->isTween());

    // Two decimals are kept by cutting, not rounding: 1.239 gives 1.23. A missing Y is 0 here, not
    // 1, and a frame without "Tween" is tweened.
    auto* scale = dynamic_cast<ve::ScaleFrame*>(readOne(R"({"Property":"Scale","Frames":[{"X":1.239}]})"));
    ASSERT_NE(scale, nullptr);
    EXPECT_FLOAT_EQ(scale->getScaleX(), 1.23f);
    EXPECT_FLOAT_EQ(scale->getScaleY(), 0);
    EXPECT_TRUE(scale->isTween());

    // Cutting goes toward zero, so -4.567 gives -4.56 and not -4.57.
    auto* skew = dynamic_cast<ve::RotationSkewFrame*>(
        readOne(R"({"Property":"RotationSkew","Frames":[{"Y":-4.567}]})"));
    ASSERT_NE(skew, nullptr);
    EXPECT_FLOAT_EQ(skew->getSkewY(), -4.56f);
    auto* anchor =
        dynamic_cast<ve::AnchorPointFrame*>(readOne(R"({"Property":"AnchorPoint","Frames":[{"X":0.5}]})"));
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->getAnchorPoint(), ve::Vec2(0.5f, 0));
    // An empty frame entry is still a frame. Its defaults leave a node in plain view: alpha 255
    // here and visible further down.
    auto* alpha = dynamic_cast<ve::AlphaFrame*>(readOne(R"({"Property":"Alpha","Frames":[{}]})"));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->getAlpha(), 255);
    auto* z = dynamic_cast<ve::ZOrderFrame*>(readOne(R"({"Property":"ZOrder","Frames":[{"Value":-3}]})"));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->getZOrder(), -3);
    auto* visible =
        dynamic_cast<ve::VisibleFrame*>(readOne(R"({"Property":"VisibleForFrame","Frames":[{}]})"));
    ASSERT_NE(visible, nullptr);
    EXPECT_TRUE(visible->isVisible());
    auto* event = dynamic_cast<ve::EventFrame*>(readOne(R"({"Property":"FrameEvent","Frames":[{}]})"));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getEvent(), "");

    // Covers the three action types and the defaults: without a type the frame counts as a single
    // frame (2) at index 0, and without a name it stands for the whole animation, "-- ALL --".
    struct InnerCase {
        const char* json;
        int type;
        int single;
        const char* name;
    } inner[] = {
        {R"({"InnerActionType":"LoopAction"})", 0, 0, "-- ALL --"},
        {R"({"InnerActionType":"NoLoopAction","CurrentAniamtionName":"walk"})", 1, 0, "walk"},
        {R"({"InnerActionType":"SingleFrame","SingleFrameIndex":7})", 2, 7, "-- ALL --"},
        {R"({})", 2, 0, "-- ALL --"},
    };
    for (const InnerCase& c : inner) {
        auto* frame = dynamic_cast<WJInnerActionFrame*>(
            readOne(std::string(R"({"Property":"ActionValue","Frames":[)") + c.json + "]}"));
        ASSERT_NE(frame, nullptr) << c.json;
        EXPECT_EQ(frame->getInnerActionType(), c.type) << c.json;
        EXPECT_EQ(frame->getSingleFrameIndex(), c.single) << c.json;
        EXPECT_EQ(frame->getAnimationName(), c.name) << c.json;
        EXPECT_TRUE(frame->isEnterWithName());
        // Playing works on clones of the template, so a field that clone() forgot would be lost as
        // soon as the layout is played.
        auto* copy = dynamic_cast<WJInnerActionFrame*>(frame->clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getAnimationName(), c.name);
        EXPECT_EQ(copy->getInnerActionType(), c.type);
    }
    // The reader still returns a timeline for an unknown property, but drops its frames; readOne
    // turns that into null.
    EXPECT_EQ(readOne(R"({"Property":"Nonsense","Frames":[{}]})"), nullptr);
}

TEST_F(WJActionTimelineTest, TemplateIsReadAndShowsFrameZero) {
    WJLayerJson2x* layout = load("timeline.json");
    ASSERT_NE(layout, nullptr);
    WJActionTimeline* timeline = layout->getActionTimeline();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getTag(), kLayoutTag);
    EXPECT_EQ(timeline->getDuration(), 60);
    EXPECT_FLOAT_EQ(timeline->getTimeSpeed(), 2.0f);
    EXPECT_EQ(timeline->getTimelines().size(), 7u); // the unknown property too, without frames
    // Tag 5 is present but empty, which framesOf reports as 0 and not as -1.
    EXPECT_EQ(framesOf(timeline, 5), 0);
    EXPECT_EQ(timeline->getAnimationInfo("range").startIndex, 10);

    // Durations: frames / (60 × speed).
    EXPECT_FLOAT_EQ(layout->getAnimationDuration(""), 0.5f);
    // The range runs from 10 to 40, so it lasts 30 / (60 × 2) = 0.25 s. An unknown name gives 0,
    // while the empty name above stands for the whole 60 frames.
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("range"), 0.25f);
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("nothing"), 0.0f);

    // Easing: "EasingData" gives the type; "Points" without it are ignored.
    ve::TimelineFrame* eased = timeline->getTimelinesByTag().at(3).front()->getFrames().front();
    EXPECT_EQ(eased->getTweenType(), 2);
    ve::TimelineFrame* pointsOnly = timeline->getTimelinesByTag().at(4).front()->getFrames().front();
    EXPECT_EQ(pointsOnly->getTweenType(), 0);
    EXPECT_TRUE(pointsOnly->getEasingParams().empty());

    // Frame 0 pose, through the framework tag and through a plain node's user data.
    EXPECT_EQ(layout->getSubNode("early")->getPosition(), ve::Vec2(0, 0));
    // The first key frame of this timeline is at 10. Before it the timeline already shows that
    // frame's value, so (10, 0) holds at frame 0 too.
    EXPECT_EQ(layout->getSubNode("spread")->getPosition(), ve::Vec2(10, 0));
    EXPECT_FLOAT_EQ(layout->getSubNode("eased")->getScaleX(), 0);
    EXPECT_FALSE(layout->getSubNode("plainTagged")->isVisible());
    EXPECT_EQ(layout->getSubNode("untouched")->getPosition(), ve::Vec2(9, 9));

    // A layout without an animation has no template to clone, so the play calls below return null
    // and the duration is 0.
    WJLayerJson2x* still = load("registry.json");
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getActionTimeline(), nullptr);
    EXPECT_EQ(still->playAnimation("any", true, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(still->playAllAnimation(true, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(still->playAnimationFramesOnly("any", true, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(still->playAnimationRelative(still, "any", true, false, nullptr), nullptr);
    EXPECT_FLOAT_EQ(still->getAnimationDuration(""), 0);
}

TEST_F(WJActionTimelineTest, EasingFromTheFile) {
    WJLayerJson2x* layout = load("timeline.json");
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->playAllAnimation(true, false, nullptr, nullptr), nullptr);
    ve::FrameDriver frames(1 / 120.0f); // one frame of the axis per step at speed 2
    frames.stepFrames(30);
    // Halfway from 0 to 1 eased out by the sine curve; the alpha is linear.
    EXPECT_NEAR(layout->getSubNode("eased")->getScaleX(), std::sin(0.5 * M_PI / 2), 1e-3);
    EXPECT_EQ(layout->getSubNode("pointsOnly")->getOpacity(), 120);
}

TEST_F(WJActionTimelineTest, ClonesWithAndWithoutStoppingOthers) {
    WJLayerJson2x* layout = load("timeline.json");
    ASSERT_NE(layout, nullptr);
    ve::Node* early = layout->getSubNode("early");
    ve::Node* untouched = layout->getSubNode("untouched");
    // Two moves far longer than the test, one on a node that the timeline animates and one on a
    // node that it does not. No frame is stepped here, so the counts below change only through the
    // play and stop calls.
    early->runAction(ve::MoveBy::create(10, ve::Vec2(1, 1)));
    untouched->runAction(ve::MoveBy::create(10, ve::Vec2(1, 1)));

    WJActionTimeline* a = layout->playAnimation("range", false, true, nullptr, nullptr);
    WJActionTimeline* b = layout->playAnimation("range", false, true, nullptr, nullptr);
    ASSERT_TRUE(a && b);
    // Each call makes a clone of its own, and with the second argument false they run side by side
    // under the same tag.
    EXPECT_NE(a, b);
    EXPECT_NE(a, layout->getActionTimeline());
    EXPECT_EQ(a->getTag(), kLayoutTag);
    EXPECT_EQ(a->getTarget(), layout);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(a->getStartFrame(), 10);
    EXPECT_EQ(a->getEndFrame(), 40);
    // The clones run on the layout, not on the nodes they move, so the only action on this node is
    // its own move.
    EXPECT_EQ(early->getNumberOfRunningActions(), 1u);

    // Stopping others stops the layout's clones and every action of its animated nodes.
    WJActionTimeline* c = layout->playAnimation("range", true, true, nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(early->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(untouched->getNumberOfRunningActions(), 1u);
    // Only the newest clone is left, a and b having been stopped. The count also stops that one,
    // so the next part starts with none.
    EXPECT_EQ(layoutAnimations(layout), 1u);

    // Two clones at once, because stopping only the first action found under the tag would leave
    // the other running.
    layout->playAnimation("range", false, true, nullptr, nullptr);
    layout->playAnimation("range", false, true, nullptr, nullptr);
    layout->stopAllAnimation();
    EXPECT_EQ(layout->getActionByTag(kLayoutTag), nullptr);
}

TEST_F(WJActionTimelineTest, NamesCallbacksAndTheEnd) {
    WJLayerJson2x* layout = load("timeline.json");
    ASSERT_NE(layout, nullptr);
    int called = 0;
    WJAnimationCallback count = [&called](WJActionTimeline*) { ++called; };

    // An empty name plays everything and does not call back.
    WJActionTimeline* all = layout->playAnimation("", true, false, nullptr, count);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(all->getStartFrame(), 0);
    EXPECT_EQ(all->getEndFrame(), 60);

    // A name calls back once, with the clone already on its node and not yet playing.
    std::vector<std::string> events;
    bool ended = false;
    WJActionTimeline* seen = nullptr;
    // The callback comes before the first frame plays, so handlers set in it miss nothing. The
    // clone is stored in seen and compared after the call, because named has no value until
    // playAnimation returns.
    WJActionTimeline* named = layout->playAnimation("range", true, false, nullptr, [&](WJActionTimeline* t) {
        seen = t;
        EXPECT_EQ(t->getTarget(), layout);
        EXPECT_FALSE(t->isPlaying());
        t->setFrameEventCallFunc([&events](ve::TimelineFrame* f) {
            events.push_back(static_cast<ve::EventFrame*>(f)->getEvent());
        });
        t->setLastFrameCallFunc([&ended] { ended = true; });
    });
    EXPECT_EQ(seen, named);
    ve::FrameDriver frames(1 / 120.0f);
    // The range is 30 frames at one frame per step, so 32 steps run past its end and let the
    // finished clone be removed.
    frames.stepFrames(32);
    EXPECT_TRUE(ended);
    EXPECT_EQ(events, std::vector<std::string>{"half"});
    EXPECT_EQ(layout->getActionByTag(kLayoutTag), nullptr); // a finished clone is dropped

    // An unknown name starts nothing; the stopped clone goes at the next frame.
    WJActionTimeline* unknown = layout->playAnimation("nothing", true, false, nullptr, nullptr);
    // The result is not null for an unknown name, unlike for a layout without an animation;
    // isPlaying() tells that nothing was started.
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->isPlaying());
    frames.stepFrames(1);
    EXPECT_EQ(layout->getActionByTag(kLayoutTag), nullptr);
}

TEST_F(WJActionTimelineTest, NodesRemovedWhileAnimatedStayAliveUntilTheEnd) {
    WJLayerJson2x* layout = load("timeline.json");
    ASSERT_NE(layout, nullptr);
    WJActionTimeline* clone = layout->playAnimation("range", true, false, nullptr, nullptr);
    ASSERT_NE(clone, nullptr);
    ve::Node* spread = layout->getSubNode("spread");
    // The test's own reference keeps the node valid for the checks below. It is taken before the
    // count is read, so it is part of before.
    spread->retain();
    int before = spread->getReferenceCount();
    layout->removeSubNode("spread");
    EXPECT_EQ(spread->getParent(), nullptr);
    EXPECT_EQ(spread->getReferenceCount(), before - 2); // out of the layout and the registry
    // One reference is the test's own, so anything above 1 belongs to someone else.
    EXPECT_GT(spread->getReferenceCount(), 1);          // but the running clone holds it
    ve::FrameDriver(1 / 120.0f).stepFrames(31);
    EXPECT_EQ(layout->getActionByTag(kLayoutTag), nullptr);
    // The range ends at 40, between the key frames 25 (x = 25.25) and 50 (x = 50): 25.25 + 24.75 ×
    // 15 / 25 = 40.1. Reaching it shows that the node was animated to the end although it had left
    // the layout.
    EXPECT_EQ(spread->getPosition(), ve::Vec2(25.25f + (50 - 25.25f) * 15 / 25, 0));
    spread->release();
}

TEST_F(WJActionTimelineTest, FramesOnlyKeepsTheRange) {
    WJLayerJson2x* layout = load("timeline.json");
    ASSERT_NE(layout, nullptr);
    ve::Node* early = layout->getSubNode("early");
    // No key frame holds this position, so any write to the node by the animation would show.
    early->setPosition(ve::Vec2(77, 77));

    WJActionTimeline* trimmed = layout->playAnimationFramesOnly("mid", true, false, nullptr, nullptr);
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(framesOf(trimmed, 1), -1); // key frames 0 and 10 lie before 20-40
    EXPECT_EQ(framesOf(trimmed, 2), 1);  // of 10, 25 and 50 only 25 stays
    EXPECT_EQ(framesOf(trimmed, 5), 0);  // no key frames: left alone
    EXPECT_EQ(trimmed->getTimelinesByTag().at(2).front()->getFrames().front()->getFrameIndex(), 25);
    // The range is 20 frames long, so 25 steps play it to its end.
    ve::FrameDriver(1 / 120.0f).stepFrames(25);
    EXPECT_EQ(early->getPosition(), ve::Vec2(77, 77)); // keeps the state it had
    // With the key frame at 25 as the only one left, its value holds for the whole range. With all
    // three the node would have ended at x = 40.1, on the way to the key frame at 50.
    EXPECT_EQ(layout->getSubNode("spread")->getPosition(), ve::Vec2(25.25f, 0));

    // The milder variant: it also drops a timeline that has no key frame inside the range, but one
    // that has any keeps all of its key frames, so movement across the range's borders stays as it
    // was.
    WJActionTimeline* kept = layout->playAnimationOnly("mid", true, false, nullptr, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(framesOf(kept, 1), -1);
    EXPECT_EQ(framesOf(kept, 2), 3);
    // The template is never changed.
    EXPECT_EQ(framesOf(layout->getActionTimeline(), 1), 2);
    EXPECT_EQ(framesOf(layout->getActionTimeline(), 2), 3);

    // Without a known range there is nothing to cut to, so all the timelines stay.
    WJActionTimeline* unknown = layout->playAnimationFramesOnly("nothing", true, false, nullptr, nullptr);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->getTimelines().size(), 7u);
}

TEST_F(WJActionTimelineTest, TargetsAndRelativePlay) {
    WJLayerJson2x* layout = load("timeline.json");
    ASSERT_NE(layout, nullptr);
    ve::Node* mover = ve::Node::create();
    scene->addChild(mover);

    WJActionTimeline* onTarget = layout->playAnimation("intro", true, false, mover, nullptr);
    ASSERT_NE(onTarget, nullptr);
    EXPECT_EQ(onTarget->getTarget(), mover);
    EXPECT_EQ(onTarget->getAnimationTarget(), mover);
    // A given target replaces the binding by action tag: every timeline drives this one node,
    // whatever tag it was written for.
    for (ve::Timeline* t : onTarget->getTimelines()) EXPECT_EQ(t->getNode(), mover);

    // Relative play starts from where the node stands when it is called, so the position has to be
    // set first.
    mover->setPosition(ve::Vec2(100, 100));
    mover->runAction(ve::MoveBy::create(10, ve::Vec2(1, 1)));
    WJActionTimeline* relative = layout->playAnimationRelative(mover, "intro", true, false, nullptr);
    ASSERT_NE(relative, nullptr);
    // The one action left is the new relative clone; the move and the earlier clone are both gone.
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u); // the others were stopped
    const auto& moves = relative->getTimelinesByTag().at(1).front()->getFrames();
    // The key frames are shifted so that the first falls on the node's position: (0, 0) and (100,
    // 0) become (100, 100) and (200, 100).
    EXPECT_EQ(static_cast<ve::PositionFrame*>(moves[0])->getPosition(), ve::Vec2(100, 100));
    EXPECT_EQ(static_cast<ve::PositionFrame*>(moves[1])->getPosition(), ve::Vec2(200, 100));
    // Of the key frames 10, 25 and 50 the first stays, so the end of a range counts as inside it.
    EXPECT_EQ(framesOf(relative, 2), 1); // frames outside 0-10 are gone
    EXPECT_EQ(relative->getStartFrame(), 0);
    EXPECT_EQ(relative->getEndFrame(), 10);
    EXPECT_EQ(layout->playAnimationRelative(nullptr, "intro", true, false, nullptr), nullptr);
}

TEST_F(WJActionTimelineTest, KeyFramePositionEditing) {
    WJLayerJson2x* layout = load("timeline.json");
    ASSERT_NE(layout, nullptr);
    WJActionTimeline* t = layout->playAnimation("range", true, false, nullptr, nullptr);
    ASSERT_NE(t, nullptr);
    // The index counts key frames within the tag's first timeline and is not a frame number. The
    // cast relies on tags 1 and 2 holding position frames.
    auto position = [t](int tag, size_t index) {
        return static_cast<ve::PositionFrame*>(t->getTimelinesByTag().at(tag).front()->getFrames()[index])
            ->getPosition();
    };
    // Moves the key frames of every node: (100, 0) becomes (101, 2) and (50, 0) becomes (51, 2).
    t->setPositionFrameOffset(ve::Vec2(1, 2));
    EXPECT_EQ(position(1, 1), ve::Vec2(101, 2));
    EXPECT_EQ(position(2, 2), ve::Vec2(51, 2));
    // With a name only that node's key frames move, and the offset adds to the earlier one: 50 + 1
    // + 1 = 52.
    t->setPositionFrameOffset("spread", ve::Vec2(1, 0));
    EXPECT_EQ(position(1, 1), ve::Vec2(101, 2));
    EXPECT_EQ(position(2, 2), ve::Vec2(52, 2));
    // Takes the second key frame of each timeline, although they lie at different frames, 10 and
    // 25.
    t->setKeyframePosition(1, ve::Vec2(5, 5));
    EXPECT_EQ(position(1, 1), ve::Vec2(5, 5));
    EXPECT_EQ(position(2, 1), ve::Vec2(5, 5));
    EXPECT_EQ(position(2, 0), ve::Vec2(12, 2));
    // The last key frame is found for each timeline by itself: index 1 for tag 1, index 2 for tag
    // 2.
    t->setLastKeyframePosition(ve::Vec2(8, 8));
    EXPECT_EQ(position(1, 1), ve::Vec2(8, 8));
    EXPECT_EQ(position(2, 2), ve::Vec2(8, 8));
    layout->getSubNode("early")->setPosition(ve::Vec2(-1, -1));
    // Copies each node's present position into its first key frame, so that playing begins without
    // a jump.
    t->setFirstKeyframePosition();
    EXPECT_EQ(position(1, 0), ve::Vec2(-1, -1));
    EXPECT_EQ(position(2, 0), layout->getSubNode("spread")->getPosition());
}

// The search for tagged nodes has to stop at a nested layout, or one outer timeline would also
// pull along nodes of the inner file that happen to use the same tag.
TEST_F(WJActionTimelineTest, NestedLayoutsAreNotDrivenByTheOuterTimeline) {
    WJLayerJson2x* layout = load("nested_outer.json");
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->playAllAnimation(true, false, nullptr, nullptr), nullptr);
    driver.stepFrames(2);
    WJLayerJson* inner = layout->getSubLayerJson("inner");
    ASSERT_NE(inner, nullptr);
    // Nodes inside the nested layout share the tag but are not entered.
    EXPECT_EQ(layout->getSubNode("outerSprite")->getPosition(), ve::Vec2(1, 1));
    EXPECT_EQ(inner->getPosition(), ve::Vec2(10, 20));
    EXPECT_EQ(layout->getSubNode("extra")->getPosition(), ve::Vec2(3, 3));
    EXPECT_EQ(inner->getSubNode("innerSprite")->getPosition(), ve::Vec2(0, 0)); // its own frame 0
}

TEST_F(WJActionTimelineTest, InnerActionFrames) {
    WJLayerJson2x* layout = load("inner_outer.json");
    ASSERT_NE(layout, nullptr);
    WJLayerJson* cut = layout->getSubLayerJson("cut");
    WJLayerJson* looping = layout->getSubLayerJson("looping");
    WJLayerJson* still = layout->getSubLayerJson("still");
    ASSERT_TRUE(cut && looping && still);
    ASSERT_NE(layout->playAllAnimation(true, true, nullptr, nullptr), nullptr);

    driver.stepFrames(10);
    // A single frame: frame 15 of 0-300 over 30 frames, paused.
    EXPECT_EQ(still->getSubNode("walker")->getPosition(), ve::Vec2(150, 0));
    driver.stepFrames(45); // the outer timeline passes 50 and the inner one starts
    // 55 steps in, the inner animation has run for 5 frames. The walker covers 300 in 30 frames,
    // 10 per frame, so it stands at 50.
    EXPECT_EQ(cut->getSubNode("walker")->getPosition(), ve::Vec2(50, 0));
    driver.stepFrames(30);
    // "walk" is 30 frames, but only 10 are left of the outer timeline at frame 50.
    EXPECT_EQ(cut->getSubNode("walker")->getPosition(), ve::Vec2(100, 0));
    // By now the outer timeline is in its second loop but not yet at frame 50 again, so no new
    // inner animation has begun.
    EXPECT_EQ(cut->getActionByTag(WJInnerActionFrame::kInnerActionTag), nullptr);

    // Each outer loop restarts the looping inner animation instead of adding one.
    driver.stepFrames(200);
    size_t running = 0;
    // Stops each action it finds to reach the next one, as layoutAnimations does, but with the tag
    // of the inner animations.
    while (ve::Action* a = looping->getActionByTag(WJInnerActionFrame::kInnerActionTag)) {
        looping->stopAction(a);
        ++running;
    }
    EXPECT_EQ(running, 1u);
}

} // namespace
