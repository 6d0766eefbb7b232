// Posing: world transforms of a bone chain, skins, attachment look-up, attachment world
// vertices and the bounds of what is drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonTestSupport.h"
#include "engine/skeleton/Skeleton.h"

namespace {

// The index is the bone's position in the bones list, and parent is the index of its parent there,
// or -1 for the root. The y offset stays at its default.
ve::BoneData bone(const char* name, int index, int parent, float x, float rotation = 0, float sx = 1,
                  float sy = 1) {
    ve::BoneData data;
    data.name = name;
    data.index = index;
    data.parent = parent;
    data.x = x;
    data.rotation = rotation;
    data.scaleX = sx;
    data.scaleY = sy;
    return data;
}

// The bones hang in a line at offsets 0, 10, 10 and 5, and only the last one, c, is measured:
// unrotated and unscaled it lands at 10 + 10 + 5 = 25.
TEST(SkeletonTest, BoneChainWorldTransforms) {
    struct Case {
        float aRotation, aScaleX, aScaleY, bRotation;
        bool inheritRotation, inheritScale; // of bone c
        float cx, cy, cRotation, cScaleX;
    };
    // With a scaled by 2 in x, b sits at 10 + 2 × 10 = 30 and c at 30 + 2 × 5 = 40. With a and b
    // both turned by 90, b is at (10, 10) facing 180 degrees, so c is at (5, 10). The inherit
    // flags change c's own rotation and scale but not its position, which still goes through b. A
    // scale of -1 in x reads as a rotation of 180 with scale 1.
    const Case cases[] = {
        {0, 1, 1, 0, true, true, 25, 0, 0, 1},     {90, 1, 1, 0, true, true, 10, 15, 90, 1},
        {90, 1, 1, 90, true, true, 5, 10, 180, 1}, {90, 1, 1, 90, false, true, 5, 10, 0, 1},
        {0, 2, 1, 0, true, true, 40, 0, 0, 2},     {0, 2, 1, 0, true, false, 40, 0, 0, 1},
        {90, 2, 1, 0, true, true, 10, 30, 90, 2},  {90, 2, 1, 0, false, true, 10, 30, 0, 2},
        {90, 2, 1, 0, true, false, 10, 30, 90, 1}, {0, -1, 1, 0, true, true, -5, 0, 180, 1},
        {0, -1, 1, 0, false, true, -5, 0, 0, 1},   {0, 1, 1, 0, false, false, 25, 0, 0, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "a rotation " << t.aRotation << " scale " << t.aScaleX << "," << t.aScaleY
                     << " b rotation " << t.bRotation << " inherit " << t.inheritRotation << t.inheritScale);
        ve::SkeletonData data;
        data.bones = {bone("root", 0, -1, 0), bone("a", 1, 0, 10, t.aRotation, t.aScaleX, t.aScaleY),
                      bone("b", 2, 1, 10, t.bRotation), bone("c", 3, 2, 5)};
        data.bones[3].inheritRotation = t.inheritRotation;
        data.bones[3].inheritScale = t.inheritScale;
        ve::Skeleton skeleton(data);
        skeleton.computeWorld();
        const ve::Bone& c = *skeleton.findBone("c");
        EXPECT_NEAR(c.worldX, t.cx, 1e-4);
        EXPECT_NEAR(c.worldY, t.cy, 1e-4);
        // Adding 360 before fmod lifts a negative angle, so -180 and 180 both compare as 180.
        EXPECT_NEAR(std::fmod(c.worldRotation() + 360, 360), t.cRotation, 1e-3);
        EXPECT_NEAR(c.worldScaleX(), t.cScaleX, 1e-4);
        float lx = 0, ly = 0;
        // The point lies off the bone's origin, so the way to local space and back has to undo
        // rotation and scale too, not just the translation.
        c.toLocal(c.worldX + 1, c.worldY + 2, lx, ly);
        float wx = 0, wy = 0;
        c.toWorld(lx, ly, wx, wy);
        EXPECT_NEAR(wx, c.worldX + 1, 1e-4);
        EXPECT_NEAR(wy, c.worldY + 2, 1e-4);
    }
}

TEST(SkeletonTest, SkinsSwitchAttachments) {
    vt::HeroSkeleton hero;
    // The skins and attachments below are looked up inside hero.data, so hero has to outlive them;
    // if reading fails, data is null and the test stops here.
    ASSERT_TRUE(hero.data) << hero.error;
    const ve::SkeletonData& data = *hero.data;
    ve::Skeleton skeleton(data);
    ve::Slot& hair = *skeleton.findSlot("hair");
    ve::Slot& face = *skeleton.findSlot("face");
    const ve::Skin& hair001 = *data.findSkin("hair001");
    const ve::Skin& hair002 = *data.findSkin("hair002");
    EXPECT_EQ(hair.getAttachment(), nullptr); // only the named skins have "hair"
    EXPECT_EQ(face.getAttachment(), data.defaultSkin->findAttachment(1, "face"));

    EXPECT_TRUE(skeleton.useSkinNamed("hair001"));
    EXPECT_EQ(hair.getAttachment(), hair001.findAttachment(2, "hair"));
    EXPECT_EQ(skeleton.findAttachment("face", "face"), data.defaultSkin->findAttachment(1, "face"));

    // Only what the old skin showed changes; the face shows the default skin's picture still.
    EXPECT_TRUE(skeleton.useSkinNamed("hair002"));
    EXPECT_EQ(hair.getAttachment(), hair002.findAttachment(2, "hair"));
    EXPECT_EQ(face.getAttachment(), data.defaultSkin->findAttachment(1, "face"));
    // The look-up asks the current skin before the default one, so it already answers with
    // hair002's face while the slot still shows the default face.
    EXPECT_EQ(skeleton.findAttachment("face", "face"), hair002.findAttachment(1, "face"));

    // The game's way: no skin, setup pose, then the skin.
    EXPECT_TRUE(skeleton.useSkinNamed(""));
    EXPECT_EQ(hair.getAttachment(), nullptr);
    skeleton.restoreSetupPose();
    // Coming from no skin, the new skin also takes over the face; switching straight from hair001
    // above left the default face in place.
    EXPECT_TRUE(skeleton.useSkinNamed("hair002"));
    EXPECT_EQ(face.getAttachment(), hair002.findAttachment(1, "face"));
    EXPECT_EQ(hair.getAttachment(), hair002.findAttachment(2, "hair"));

    EXPECT_FALSE(skeleton.useSkinNamed("hair999"));
    EXPECT_EQ(skeleton.getSkin(), &hair002);
    EXPECT_TRUE(skeleton.showAttachment("face", "faceClosed"));
    EXPECT_EQ(face.getAttachment()->getName(), "faceClosed");
    EXPECT_FALSE(skeleton.showAttachment("face", "nothing"));
    EXPECT_FALSE(skeleton.showAttachment("nothing", "face"));
    // An empty name is a valid request to show nothing, unlike an unknown attachment or slot name.
    EXPECT_TRUE(skeleton.showAttachment("face", ""));
    EXPECT_EQ(face.getAttachment(), nullptr);
}

TEST(SkeletonTest, SetupPoseRestoresBonesSlotsAndDrawOrder) {
    vt::HeroSkeleton hero;
    ASSERT_TRUE(hero.data) << hero.error;
    ve::Skeleton skeleton(*hero.data);
    ve::Bone& arm = *skeleton.findBone("arm");
    ve::Slot& face = *skeleton.findSlot("face");
    arm.rotation = 10;
    face.color.a = 0.25f;
    face.setAttachment(nullptr);
    std::swap(skeleton.getDrawOrder()[0], skeleton.getDrawOrder()[1]);

    // Resets colour, attachment and draw order but leaves the bone's rotation at 10.
    skeleton.restoreSetupSlots();
    EXPECT_FLOAT_EQ(arm.rotation, 10);
    EXPECT_FLOAT_EQ(face.color.a, 1);
    EXPECT_FLOAT_EQ(face.color.g, 128 / 255.0f);
    EXPECT_EQ(face.getAttachment()->getName(), "face");
    EXPECT_EQ(skeleton.getDrawOrder()[0]->getName(), "back");
    // Faded again so that the bone reset can be seen to leave slots alone.
    face.color.a = 0.25f;
    skeleton.restoreSetupBones();
    EXPECT_FLOAT_EQ(arm.rotation, 90);
    EXPECT_FLOAT_EQ(face.color.a, 0.25f);
}

TEST(SkeletonTest, AttachmentWorldVerticesAndBounds) {
    vt::HeroSkeleton hero;
    ASSERT_TRUE(hero.data) << hero.error;
    ve::Skeleton skeleton(*hero.data);
    skeleton.computeWorld();

    // The weighted cape: one vertex on the body, one shared by body and arm, one on the hand.
    ve::Slot& cape = *skeleton.findSlot("cape");
    float cv[6];
    cape.getAttachment()->worldVertices(cape, cv);
    const float expectedCape[6] = {0, 10, 5, 15, 20, 30};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(cv[i], expectedCape[i], 1e-4) << i;

    ve::SkeletonBounds bounds = skeleton.computeBounds();
    ASSERT_FALSE(bounds.empty);
    // The right and top edges, -16 + 36 = 20 and -6 + 36 = 30, are the cape's last vertex. No skin
    // is in use yet, so the hair adds nothing.
    EXPECT_NEAR(bounds.x, -16, 1e-4);
    EXPECT_NEAR(bounds.y, -6, 1e-4);
    EXPECT_NEAR(bounds.width, 36, 1e-4);
    EXPECT_NEAR(bounds.height, 36, 1e-4);

    // A trimmed, turned region on a turned bone (the arm points up): 20 × 10 picture, stored
    // 16 × 8 from (2, 1).
    ASSERT_TRUE(skeleton.useSkinNamed("hair001"));
    ve::Slot& hair = *skeleton.findSlot("hair");
    float hv[8];
    hair.getAttachment()->worldVertices(hair, hv);
    // Corners run bottom-left, top-left, top-right, bottom-right of the picture. Turned by 90
    // degrees, the stored part spans 8 in x and 16 in y. The whole picture would cover x 15 to 25
    // and y 0 to 20, so the trim takes 1 off either side in x and 2 in y.
    const float expectedHair[8] = {24, 2, 16, 2, 16, 18, 24, 18};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(hv[i], expectedHair[i], 1e-4) << i;
    const float* uvs = hair.getAttachment()->getUVs();
    EXPECT_FLOAT_EQ(uvs[0], 0); // picture bottom-left: top-left of the turned rectangle
    EXPECT_FLOAT_EQ(uvs[1], 32 / 64.0f);
    EXPECT_FLOAT_EQ(uvs[2], 8 / 64.0f); // picture top-left: its top-right
    EXPECT_FLOAT_EQ(uvs[3], 32 / 64.0f);

    // Bounds come from the attachments shown, so bones alone leave them empty.
    for (auto& slot : skeleton.getSlots()) slot->setAttachment(nullptr);
    EXPECT_TRUE(skeleton.computeBounds().empty);
}

} // namespace
