// Version-1 animations: frame segments and durations, eases by tween type, looping, the
// tagged play/stop/playing operations, and entries that must be ignored.
#include <gtest/gtest.h>

#include <algorithm>

#include "LayoutTestSupport.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "wj/layout/WJLayerJson1x.h"

namespace {

class WJLayerJson1xAnimationTest : public vtl::LayoutTest {
protected:
    void SetUp() override {
        layout = dynamic_cast<WJLayerJson1x*>(WJLayerJson::create("v1/animation.json"));
        ASSERT_NE(layout, nullptr);
        scene->addChild(layout);
        a = layout->getSubNode("a");
        b = layout->getSubNode("b");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }

    WJLayerJson1x* layout = nullptr;
    ve::Node* a = nullptr;
    ve::Node* b = nullptr;
};

TEST_F(WJLayerJson1xAnimationTest, SegmentsFollowFrameIdsAndUnitTime) {
    // Frames 0, 10, 30 at 0.1 s: segments of 0, 1 and 2 s, 3 s in all.
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("steps"), 3.0f);
    WJJsonAnimation* steps = layout->getJsonAnimation("steps");
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->getNodeCount(), 1); // the entry naming an unknown node is ignored
    auto* sequence = dynamic_cast<ve::Sequence*>(steps->getActionAt(0));
    ASSERT_NE(sequence, nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 3.0f);
    EXPECT_EQ(sequence->getTag(), 11);

    layout->playAnimation("steps", false, false, nullptr, nullptr);
    EXPECT_TRUE(layout->isAnimationPlaying("steps"));
    driver.advance(0.5);
    // Half way to the second frame; positions count from the box's centre (100, 50).
    EXPECT_NEAR(a->getPositionX(), 150, 1.0);
    EXPECT_NEAR(a->getOpacity(), 128, 3);
    driver.advance(2.6);
    EXPECT_FLOAT_EQ(a->getPositionX(), 200);
    EXPECT_FLOAT_EQ(a->getPositionY(), 90);
    EXPECT_FLOAT_EQ(a->getRotation(), 90);
    EXPECT_FLOAT_EQ(a->getScaleY(), 3);
    EXPECT_FALSE(layout->isAnimationPlaying("steps"));
}

TEST_F(WJLayerJson1xAnimationTest, TweenTypePicksTheEase) {
    struct Case {
        const char* animation;
        bool overshoots;
    } cases[] = {{"back", true}, {"linear", false}};
    for (const Case& c : cases) {
        a->setPosition(ve::Vec2(100, 50));
        layout->playAnimation(c.animation, true, false, nullptr, nullptr);
        // Sample the move from 100 to 200 over 1 s; back-out passes the target on the way.
        float highest = 0;
        float atHalf = 0;
        for (int frame = 1; frame <= 60; ++frame) {
            driver.step(1 / 60.0f);
            highest = std::max(highest, a->getPositionX());
            if (frame == 30) atHalf = a->getPositionX();
        }
        EXPECT_EQ(highest > 200.5f, c.overshoots) << c.animation;
        if (!c.overshoots) {
            EXPECT_NEAR(atHalf, 150, 1.0) << c.animation;
        }
        EXPECT_NEAR(a->getPositionX(), 200, 0.01) << c.animation;
    }
}

TEST_F(WJLayerJson1xAnimationTest, LoopingAnimationRunsUntilStopped) {
    EXPECT_TRUE(layout->isAnimationLoop("spin"));
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("spin"), 2.0f);
    EXPECT_NE(dynamic_cast<ve::RepeatForever*>(layout->getJsonAnimation("spin")->getActionAt(0)), nullptr);
    EXPECT_FALSE(layout->isAnimationLoop("steps"));

    layout->playAnimation("spin", false, false, nullptr, nullptr);
    driver.advance(5.0);
    EXPECT_TRUE(layout->isAnimationPlaying("spin"));
    layout->stopAnimation("spin");
    EXPECT_FALSE(layout->isAnimationPlaying("spin"));
}

TEST_F(WJLayerJson1xAnimationTest, StopAllDecidesWhetherOtherActionsSurvive) {
    const int otherTag = 99;
    struct Case {
        bool stopAll;
        bool otherSurvives;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        ve::Action* other = ve::RepeatForever::create(ve::Delay::create(1.0f));
        other->setTag(otherTag);
        b->runAction(other);
        layout->playAnimation("spin", c.stopAll, false, nullptr, nullptr);
        EXPECT_EQ(b->getActionByTag(otherTag) != nullptr, c.otherSurvives) << c.stopAll;
        EXPECT_TRUE(layout->isAnimationPlaying("spin"));
        // Playing again while running restarts the one action instead of adding a second.
        layout->playAnimation("spin", false, false, nullptr, nullptr);
        layout->stopAnimation("spin");
        EXPECT_EQ(b->getActionByTag(31), nullptr);
        b->stopAllActions();
    }
}

TEST_F(WJLayerJson1xAnimationTest, OddEntriesAreIgnoredOrMended) {
    // Entries without a name or without node entries make no animation; a later entry of
    // the same name replaces the earlier one.
    EXPECT_EQ(layout->getJsonAnimationCount(), 6); // steps back linear spin backwards dup
    EXPECT_EQ(layout->getJsonAnimation("empty"), nullptr);
    EXPECT_FALSE(layout->isAnimationLoop("dup"));
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("dup"), 0.2f);
    EXPECT_EQ(layout->getJsonAnimation("dup")->getActionAt(0)->getTag(), 52);
    // Frame 5 after frame 20: that segment takes no time instead of a negative one.
    EXPECT_FLOAT_EQ(layout->getAnimationDuration("backwards"), 2.0f);

    struct Unknown {
        const char* name;
    } unknown[] = {{""}, {"nothing"}};
    for (const Unknown& u : unknown) {
        EXPECT_EQ(layout->playAnimation(u.name, true, false, nullptr, nullptr), nullptr);
        layout->stopAnimation(u.name);
        EXPECT_FLOAT_EQ(layout->getAnimationDuration(u.name), 0.0f);
        EXPECT_FALSE(layout->isAnimationLoop(u.name));
        EXPECT_FALSE(layout->isAnimationPlaying(u.name));
    }
}

TEST_F(WJLayerJson1xAnimationTest, AnimationsOutliveRemovedNodes) {
    layout->removeSubNode("a");
    driver.stepFrames(2); // the removed node would be freed here if nothing held it
    layout->playAnimation("steps", false, false, nullptr, nullptr);
    driver.stepFrames(2);
    layout->stopAllAnimation();
    EXPECT_EQ(layout->getSubNode("a"), nullptr);
}

} // namespace
