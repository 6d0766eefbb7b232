// Applying animations: each curve type between keys, slot attachment and colour keys, draw
// order keys, and bone keys taken relative to the setup pose.
#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"
#include "engine/skeleton/Skeleton.h"

namespace {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hero.data) << hero.error;
        skeleton = std::make_unique<ve::Skeleton>(*hero.data);
    }
    void pose(const char* animation, float time) {
        skeleton->restoreSetupPose();
        hero.data->findAnimation(animation)->apply(*skeleton, time, 1);
    }

    vt::HeroSkeleton hero;
    std::unique_ptr<ve::Skeleton> skeleton;
};

TEST_F(AnimationTest, CurvesBetweenKeys) {
    // Keys 0 → 100 linear, 100 → 0 stepped, 0 → 100 along an ease-in-out Bézier.
    struct Case {
        float time, rotation, tolerance;
    };
    const Case cases[] = {
        {0, 0, 1e-4f}, {0.5f, 50, 1e-4f}, {1, 100, 1e-4f}, {1.5f, 100, 1e-4f}, {1.999f, 100, 1e-4f},
        {2, 0, 1e-4f}, {2.5f, 50, 1e-3f}, {3, 100, 1e-4f}, {7, 100, 1e-4f},
    };
    ve::Bone& body = *skeleton->findBone("body");
    for (const Case& c : cases) {
        pose("curves", c.time);
        EXPECT_NEAR(body.rotation, c.rotation, c.tolerance) << "at " << c.time;
    }
    // The Bézier starts slow and ends fast, symmetrically.
    pose("curves", 2.25f);
    float early = body.rotation;
    pose("curves", 2.75f);
    float late = body.rotation;
    EXPECT_LT(early, 25 - 5);
    EXPECT_NEAR(late, 100 - early, 1e-2);
}

TEST_F(AnimationTest, SlotAttachmentAndColorKeys) {
    ve::Slot& face = *skeleton->findSlot("face");
    struct Case {
        float time;
        const char* attachment; // null: nothing shown
        float alpha;
    };
    const Case cases[] = {
        {0.1f, "face", 0.9f}, // before the first attachment key the slot keeps its setup picture
        {0.2f, "faceClosed", 0.8f},
        {0.39f, "faceClosed", 0.61f},
        {0.4f, "face", 0.6f},
        {0.7f, nullptr, 0.3f},
        {2, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        pose("blink", c.time);
        if (c.attachment) {
            ASSERT_TRUE(face.getAttachment());
            EXPECT_EQ(face.getAttachment()->getName(), c.attachment);
        } else {
            EXPECT_EQ(face.getAttachment(), nullptr);
        }
        EXPECT_NEAR(face.color.a, c.alpha, 1e-5);
        EXPECT_FLOAT_EQ(face.color.r, 1); // colour keys are absolute, not relative to the setup tint
        EXPECT_FLOAT_EQ(face.color.g, 1);
    }
}

TEST_F(AnimationTest, DrawOrderAndRelativeBoneKeys) {
    auto names = [this]() {
        std::string order;
        for (const ve::Slot* slot : skeleton->getDrawOrder()) order += slot->getName() + " ";
        return order;
    };
    pose("order", 0.2f);
    EXPECT_EQ(names(), "back face hair cape ");
    pose("order", 0.6f);
    EXPECT_EQ(names(), "cape hair face back ");
    pose("order", 1.2f);
    EXPECT_EQ(names(), "back face hair cape ");
    EXPECT_FLOAT_EQ(skeleton->findBone("arm")->scaleX, 2);

    // Translate keys add to the setup position; half weight goes half way from the current pose.
    pose("walk", 0.5f);
    EXPECT_FLOAT_EQ(skeleton->findBone("body")->x, 5);
    EXPECT_FLOAT_EQ(skeleton->findBone("body")->y, 10);
    hero.data->findAnimation("idle")->apply(*skeleton, 0, 0.5f);
    EXPECT_FLOAT_EQ(skeleton->findBone("body")->x, 52.5f);
}

} // namespace
