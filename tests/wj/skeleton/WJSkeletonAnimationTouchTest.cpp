// The framework skeleton node on a running stage: taps hit the drawn skeleton (or the touch
// rectangle it was given), and its listeners come and go with the stage.
#include <gtest/gtest.h>

#include "wj/base/WJTestStage.h"
#include "wj/skeleton/SkeletonFixture.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace {

class WJSkeletonAnimationTouchTest : public wjt::WJStageTest {
protected:
    // The doll at (400, 300): its face covers x 392..408, y 320..336 on the screen.
    WJSkeletonAnimation* addDoll() {
        vt::DollFiles doll = vt::copyDoll(temp);
        WJSkeletonAnimation* node = WJSkeletonAnimation::createWithFile(doll.json, doll.atlas);
        if (!node) return nullptr;
        node->setPosition(400, 300);
        node->setOnClick([this](ve::Node*, WJTouchEvent*) { ++clicks; });
        scene->addChild(node);
        frame();
        return node;
    }
    int clicks = 0;
};

TEST_F(WJSkeletonAnimationTouchTest, TapsHitTheDrawnSkeleton) {
    WJSkeletonAnimation* node = addDoll();
    ASSERT_NE(node, nullptr);
    tap(400, 328);
    EXPECT_EQ(clicks, 1);
    tap(600, 328); // beside every picture
    EXPECT_EQ(clicks, 1);

    node->setScaleX(-1); // mirrored, the face stays under the finger
    frame();
    tap(405, 328);
    EXPECT_EQ(clicks, 2);

    node->setAnchorPoint(ve::Vec2(0.5f, 0));
    node->setTouchAbleSize(ve::Size(400, 40));
    tap(250, 310); // inside the rectangle only (mirrored with the node)
    EXPECT_EQ(clicks, 3);
    tap(400, 345);
    EXPECT_EQ(clicks, 3);
}

TEST_F(WJSkeletonAnimationTouchTest, ListenersFollowTheStage) {
    WJSkeletonAnimation* node = addDoll();
    ASSERT_NE(node, nullptr);
    node->retain();
    node->removeFromParentAndCleanup(false);
    tap(400, 328);
    EXPECT_EQ(clicks, 0);
    scene->addChild(node);
    frame();
    tap(400, 328);
    EXPECT_EQ(clicks, 1);
    node->release();
}

} // namespace
