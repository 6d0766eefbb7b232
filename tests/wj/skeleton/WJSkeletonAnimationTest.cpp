// The framework skeleton node without a GPU: slot pictures and their one-region atlases,
// painting into shared atlas regions (seen in the CPU pixels of the page), animation helpers,
// reverse play, fades, bindings, geometry and cloning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/events/Touch.h"
#include "engine/io/Image.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SlotTextureRegistry.h"
#include "wj/skeleton/SkeletonFixture.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/skeleton/WJSkeletonDataCache.h"

namespace {

// Each test gets its own copy of the files and one node made from them. Objects passed through
// keep() stay alive without the autorelease pool and are released in TearDown, so a test may empty
// the pool or count references exactly.
class WJSkeletonAnimationTest : public vt::EngineTest {
protected:
    void SetUp() override {
        // The files come first because make() reads their paths from this member.
        doll = vt::copyDoll(temp);
        node = make();
        ASSERT_NE(node, nullptr);
    }
    void TearDown() override {
        // One release for each keep(). A test that gives up a kept object itself has to take it
        // out of this list first.
        for (ve::RefCounted* object : kept) object->release();
    }
    WJSkeletonAnimation* make() {
        WJSkeletonAnimation* made = WJSkeletonAnimation::createWithFile(doll.json, doll.atlas);
        if (made) keep(made);
        return made;
    }
    template <typename T> T* keep(T* object) {
        object->retain();
        kept.push_back(object);
        return object;
    }
    // Returns the attachment the slot shows, or null if it shows nothing or something other than a
    // region, such as a mesh. The kind is checked before the cast. The slot itself must exist.
    ve::RegionAttachment* region(const std::string& slot) {
        ve::Attachment* attachment = node->findSlot(slot)->getAttachment();
        return attachment && attachment->getKind() == ve::AttachmentKind::Region
                   ? static_cast<ve::RegionAttachment*>(attachment)
                   : nullptr;
    }
    // One RGBA pixel of the doll's atlas page, read from the CPU copy of the texture.
    std::vector<uint8_t> pagePixel(int x, int y) {
        // Reads the first page. Rows follow each other from the top, four bytes a pixel, so (5, 1)
        // on a page 32 wide would start at byte (32 + 5) x 4 = 148.
        ve::Image* image = node->getSharedSkeletonData()->getAtlas()->getPages()[0]->texture->getImage();
        const uint8_t* p = image->getData() + (y * image->getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    vt::DollFiles doll;
    WJSkeletonAnimation* node = nullptr;
    std::vector<ve::RefCounted*> kept;
};

using Pixel = std::vector<uint8_t>;
const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

// Nodes made from the same json path use one cache entry, and through it one skeleton data object,
// instead of loading it again.
TEST_F(WJSkeletonAnimationTest, NodesShareTheCacheEntryAndCreationFailsWithoutFiles) {
    WJSkeletonAnimation* second = make();
    WJSkeletonData* entry = WJSkeletonDataCache::getInstance()->getSkeletonData(doll.json);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(node->getSharedSkeletonData(), entry);
    EXPECT_EQ(second->getSkeletonData(), node->getSkeletonData());
    // One reference belongs to the cache and one to each of the two nodes. The lookup above adds
    // none.
    EXPECT_EQ(entry->getReferenceCount(), 3u);
    EXPECT_FALSE(node->isOwnsSkeletonData());
    EXPECT_EQ(node->getWJInstanceType(), WJBase::kWJSkeletonAnimation);

    // The form with one argument takes the path without an ending and finds both the json and the
    // atlas from it.
    WJSkeletonAnimation* byName = WJSkeletonAnimation::createWithFile(temp.file("doll/doll"));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getSkeletonData(), node->getSkeletonData());
    // An existing atlas does not help when the json is missing; the result is null rather than a
    // half-made node.
    EXPECT_EQ(WJSkeletonAnimation::createWithFile(temp.file("none.json"), doll.atlas), nullptr);
}

// A replacement has two sizes: its region has the picture's pixels, 4 x 8, while the attachment
// keeps the box of the one it stands for. That is what stretches a small picture over the whole
// face.
TEST_F(WJSkeletonAnimationTest, SlotTextureTwiceLeavesOneReplacementInTheReplacedBox) {
    // Fetched before the replacement, because afterwards region() returns what the slot shows
    // then.
    ve::RegionAttachment* setup = region("face");
    node->setSlotTexture("face", doll.item, "RGBA8888", false);
    // The second call must dispose of the first replacement, otherwise each change of picture
    // would add another attachment and atlas to the list.
    node->setSlotTexture("face", doll.item, "RGBA8888", false);
    ASSERT_EQ(node->getReplacementAttachments().size(), 1u);
    ve::RegionAttachment* shown = region("face");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, node->getReplacementAttachments()[0].attachment.get());
    EXPECT_EQ(shown->getName(), "wjattachment");
    // A 4 x 8 picture in the 16 x 16 box of the face.
    EXPECT_EQ(shown->getRegion()->width, 4);
    EXPECT_EQ(shown->getRegion()->height, 8);
    EXPECT_EQ(shown->width, setup->width);
    EXPECT_EQ(shown->height, setup->height);
    EXPECT_EQ(shown->y, setup->y);
    // The picture is loaded through the shared texture cache under its path, so slots with the
    // same picture share one texture.
    EXPECT_EQ(shown->getTexture(), ve::TextureCache::getInstance()->getTextureForKey(doll.item));

    // Geometry from the setup attachment even when the slot shows nothing or a replacement;
    // the rotated, scaled eye keeps all seven values.
    node->setSlotTexture("eyeL", doll.item, "RGBA8888", false);
    ve::RegionAttachment* eye = region("eyeL");
    EXPECT_EQ(eye->rotation, 90);
    EXPECT_EQ(eye->scaleX, 2);
    EXPECT_EQ(eye->x, 2);
    EXPECT_EQ(eye->y, 3);
    // One for the face and one for the eye: replacements are counted by slot.
    EXPECT_EQ(node->getReplacementAttachments().size(), 2u);
}

// A failed call must leave the slot exactly as it was. The pointer comparison below proves that
// the face was not exchanged for an equal attachment.
TEST_F(WJSkeletonAnimationTest, SlotTextureCasesThatChangeNothing) {
    ve::Attachment* face = node->findSlot("face")->getAttachment();
    node->setSlotTexture("nope", doll.item, "RGBA8888", false);
    node->setSlotTexture("face", temp.file("missing.png"), "RGBA8888", false);
    node->setSlotTexture("empty", doll.item, "RGBA8888", false); // no setup and nothing shown
    node->setSlotTexture("cape", doll.item, "RGBA8888", false);  // a mesh has no box to copy
    EXPECT_TRUE(node->getReplacementAttachments().empty());
    EXPECT_EQ(node->findSlot("face")->getAttachment(), face);
    EXPECT_EQ(node->findSlot("empty")->getAttachment(), nullptr);

    // A slot without a setup attachment takes its box from what it shows.
    ASSERT_TRUE(node->showAttachment("ring", "ring"));
    node->setSlotTexture("ring", doll.item, "RGBA8888", false);
    EXPECT_EQ(region("ring")->x, 1);
    // Here the box comes from the very replacement that this call disposes of, so its values have
    // to be read before it goes.
    node->setSlotTexture("ring", doll.item, "RGBA8888", false); // box from the replacement now
    EXPECT_EQ(region("ring")->x, 1);
    EXPECT_EQ(node->getReplacementAttachments().size(), 1u);
}

// The page path has to survive whole, however long it is, and a flipped picture is expressed in
// the numbers of its region.
TEST_F(WJSkeletonAnimationTest, LongPicturePathsAndFlippedPictures) {
    std::string folder;
    while (folder.size() < 700) folder += std::string(60, 'p') + "/";
    // The loop stops after twelve folders of 61 characters, 732 in all. Each name stays at 60
    // because file systems limit single names as well as paths.
    std::string path = temp.write(folder + "item.png", vt::readFile(doll.item));
    node->setSlotTexture("face", path, "RGBA8888", false);
    ASSERT_EQ(node->getReplacementAttachments().size(), 1u);
    EXPECT_EQ(node->getReplacementAttachments()[0].atlas->getPages()[0]->path, path);

    node->setSlotTexture("face", doll.item, "RGBA8888", true);
    const ve::AtlasRegion* flipped = region("face")->getRegion();
    EXPECT_EQ(flipped->originalWidth, 4);
    // The flip is a negative height with an offset of the same amount, which turns the picture
    // upside down in the same place. The width is unaffected.
    EXPECT_EQ(flipped->originalHeight, -8);
    EXPECT_EQ(flipped->offsetY, -8);
}

// A texture made in memory has no file path, so it is passed to the loader under a registry key
// for the length of the call. The key must be free again afterwards, or the registry would still
// hold the texture.
TEST_F(WJSkeletonAnimationTest, SlotTextureFromATextureUsesTheRegistryOnlyForTheCall) {
    ve::Image* image = ve::Image::create();
    std::vector<uint8_t> pixels(6 * 2 * 4, 255);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 6, 2));
    ve::Texture* texture = keep(ve::Texture::createWithImage(image));
    node->setSlotTexture("face", texture, false);
    ASSERT_EQ(node->getReplacementAttachments().size(), 1u);
    EXPECT_EQ(region("face")->getTexture(), texture);
    EXPECT_EQ(region("face")->getRegion()->width, 6);
    EXPECT_EQ(ve::_getSlotAttachmentTexture("_slotTextureKey_"), nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 3u); // ours, the autorelease pool's, the page's
    node->clearSlotTexture("face");
    // Clearing the slot disposes of the replacement and its atlas page, and with them the third
    // reference.
    EXPECT_EQ(texture->getReferenceCount(), 2u);
}

// What clearing does depends on what the slot shows: a setup attachment is hidden and still
// belongs to the skeleton data, whereas a replacement belongs to the node and is destroyed.
TEST_F(WJSkeletonAnimationTest, ClearSlotTextureHidesSetupPicturesAndDisposesReplacements) {
    node->setSlotTexture("eyeL", doll.item, "RGBA8888", false);
    node->clearSlotTexture("face"); // a setup attachment: hidden, nothing disposed
    EXPECT_EQ(node->findSlot("face")->getAttachment(), nullptr);
    // The one left is the eye's replacement; hiding the face must not touch it.
    EXPECT_EQ(node->getReplacementAttachments().size(), 1u);
    node->clearSlotTexture("eyeL");
    EXPECT_EQ(node->findSlot("eyeL")->getAttachment(), nullptr);
    EXPECT_TRUE(node->getReplacementAttachments().empty());
    // An unknown slot is passed over quietly.
    node->clearSlotTexture("nope");

    // Disposing the replacement a slot shows leaves the slot empty rather than dangling.
    node->setSlotTexture("eyeL", doll.item, "RGBA8888", false);
    node->disposeSlotAttachment(node->findSlot("eyeL"));
    EXPECT_EQ(node->findSlot("eyeL")->getAttachment(), nullptr);
    EXPECT_TRUE(node->getReplacementAttachments().empty());
}

// Painting writes into the atlas page itself rather than giving one node a new attachment. The
// effect is therefore seen by the nodes that share the page, whichever of them was used to paint.
TEST_F(WJSkeletonAnimationTest, PaintingARegionChangesTheSharedPageForEveryNode) {
    WJSkeletonAnimation* other = make();
    ASSERT_EQ(other->findSlot("face")->getAttachment()->getTexture(),
              node->findSlot("face")->getAttachment()->getTexture());
    EXPECT_EQ(pagePixel(5, 5), kRed);
    // A null picture clears the region to transparent. The cast selects the overload for images,
    // since null would also fit the one for a file path.
    EXPECT_TRUE(node->setSlotAttachmentTexture("face", nullptr, static_cast<ve::Image*>(nullptr)));
    EXPECT_EQ(pagePixel(0, 0), kClear);
    // The face is 16 x 16 at the page's corner, so its far corner is (15, 15) and x = 16 already
    // belongs to the eye. Checking both catches a rectangle one pixel too small or too large.
    EXPECT_EQ(pagePixel(15, 15), kClear);
    EXPECT_EQ(pagePixel(16, 0), kGreen); // the eye next to it is untouched

    // A picture of the region's size goes in as it is; another size changes nothing.
    ve::Image* eye = ve::Image::create();
    std::vector<uint8_t> blue(8 * 4 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    ASSERT_TRUE(eye->initWithRawData(blue.data(), 8, 4));
    EXPECT_TRUE(other->setSlotAttachmentTexture("eyeL", "eye", eye));
    // The eye's region is 8 x 4 starting at (16, 0), which makes (23, 3) its last pixel.
    EXPECT_EQ(pagePixel(23, 3), kBlue);
    // A picture of 8 x 4 does not fit the 16 x 16 face. It is refused instead of scaled, and the
    // pixels stay cleared.
    EXPECT_FALSE(node->setSlotAttachmentTexture("face", nullptr, eye));
    EXPECT_EQ(pagePixel(5, 5), kClear);

    // A turned region (veil, 8 x 4 stored as 4 x 8 at 24, 0): picture row 0 lands in the
    // page's last column.
    std::vector<uint8_t> rows(8 * 4 * 4, 0);
    // Only the top row is coloured, so the direction of the turn can be read from the column in
    // which it ends up.
    for (int x = 0; x < 8; ++x) rows[x * 4 + 1] = rows[x * 4 + 3] = 255; // top row green
    ve::Image* veil = ve::Image::create();
    ASSERT_TRUE(veil->initWithRawData(rows.data(), 8, 4));
    EXPECT_TRUE(node->setSlotAttachmentTexture("veil", nullptr, veil));
    for (int y = 0; y < 8; ++y) {
        // Row 0 goes to column 24 + 3 = 27 and its eight pixels run along y. Row 3, which is
        // transparent, goes to column 24; a turn the wrong way would swap the two.
        EXPECT_EQ(pagePixel(27, y), kGreen) << y;
        EXPECT_EQ(pagePixel(24, y), kClear) << y;
    }

    // Meshes paint through their region; unknown slots and files fail.
    EXPECT_TRUE(node->setSlotAttachmentTexture("cape", nullptr, static_cast<ve::Image*>(nullptr)));
    EXPECT_EQ(pagePixel(20, 12), kClear);
    // Three failures: a slot that does not exist, one with no attachment to paint through, and a
    // file that cannot be read.
    EXPECT_FALSE(node->setSlotAttachmentTexture("nope", nullptr, static_cast<ve::Image*>(nullptr)));
    EXPECT_FALSE(node->setSlotAttachmentTexture("empty", nullptr, static_cast<ve::Image*>(nullptr)));
    EXPECT_FALSE(node->setSlotAttachmentTexture("face", temp.file("missing.png")));
    // A hidden slot paints its setup attachment; a named one is found in the skin.
    node->clearSlotTexture("face");
    // This slot has no setup attachment, so without the attachment's name there would be no region
    // to find.
    EXPECT_TRUE(node->setSlotAttachmentTexture("ring", "ring", eye));
    ve::Image* face = ve::Image::create();
    std::vector<uint8_t> red(16 * 16 * 4);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    ASSERT_TRUE(face->initWithRawData(red.data(), 16, 16));
    // The face shows nothing at this point, yet its setup attachment still leads to the region on
    // the page.
    EXPECT_TRUE(node->setSlotAttachmentTexture("face", nullptr, face));
    EXPECT_EQ(pagePixel(5, 5), kRed);
}

// Two names are kept for a track: the one now playing and the one last started. They differ once
// the track has been stopped.
TEST_F(WJSkeletonAnimationTest, AnimationQueriesAndStartedNames) {
    EXPECT_EQ(node->getAnimationName(0), "");
    EXPECT_EQ(node->getPlayingAnimationName(0), "");
    // An empty track counts as completed, so code waiting for an end does not wait forever. A
    // track that was never used reports no loop.
    EXPECT_TRUE(node->isSkeletonAniCompleted(0));
    EXPECT_FALSE(node->isAnimationLoop(3));
    EXPECT_EQ(node->playAnimation("nope", true), nullptr);

    ve::Playback* idle = node->playAnimation("aniIdle", true, 1);
    ASSERT_NE(idle, nullptr);
    node->update(0.1f);
    EXPECT_EQ(node->getAnimationName(1), "aniIdle");
    // Names are kept by track: playing on track 1 leaves track 0 without one.
    EXPECT_EQ(node->getAnimationName(0), "");
    EXPECT_EQ(node->getPlayingAnimationName(1), "aniIdle");
    EXPECT_TRUE(node->isAnimationLoop(1));
    EXPECT_FALSE(node->isSkeletonAniCompleted(1));
    node->seekAnimation(idle, 1.0f);
    // Even a looping animation counts as completed after being moved this far, so completed does
    // not mean that it has stopped.
    EXPECT_TRUE(node->isSkeletonAniCompleted(1));
    node->pauseAnimation(idle);
    // Pausing sets the entry's own speed to 0. The earlier speed is not restored on resuming; the
    // caller passes the new one.
    EXPECT_EQ(idle->timeScale, 0);
    node->resumeAnimation(idle, 2);
    EXPECT_EQ(idle->timeScale, 2);

    node->playAnimation("aniWalk", false, 1);
    node->update(0.1f);
    EXPECT_EQ(node->getAnimationName(1), "aniWalk");
    node->stopAnimation(1);
    EXPECT_EQ(node->getPlayingAnimationName(1), "");
    // After the stop nothing is playing, but the last started name is still there.
    EXPECT_EQ(node->getAnimationName(1), "aniWalk");

    // These two act on the speed of the whole node, not on single entries.
    node->pauseAllAnimation();
    EXPECT_EQ(node->getTimeScale(), 0);
    node->resumeAllAnimation(1.5f);
    EXPECT_EQ(node->getTimeScale(), 1.5f);
    EXPECT_NE(node->getAnimation("aniBlink"), nullptr);
    EXPECT_EQ(node->getAnimation("nope"), nullptr);
    EXPECT_NE(node->getEvent("lip"), nullptr);
    EXPECT_EQ(node->getEvent("nope"), nullptr);

    const std::string names[] = {"aniIdle", "aniWalk", "aniBlink"};
    node->setAnimationMix(names, 3, 0.2f);
    // The array lists idle before walk, yet the mix is asked for from walk to idle. Passing from a
    // later name to an earlier one must therefore be set too, not just the listed order.
    EXPECT_EQ(node->getAnimator()->getMixFor(node->getAnimation("aniWalk"), node->getAnimation("aniIdle")),
              0.2f);
    EXPECT_EQ(node->getAnimator()->getMixFor(node->getAnimation("aniBlink"), node->getAnimation("aniWalk")),
              0.2f);
}

// A null value accepts any value and a timeline of -1 searches all timelines. The first match
// gives the time, and -1 as a result means that none was found.
TEST_F(WJSkeletonAnimationTest, EventTimes) {
    struct Case {
        const char* animation;
        const char* event;
        const char* value;
        int timeline;
        float expected;
    };
    // The event eyeL occurs at 0.25 and again at 0.75 with value "1", so asking for the value
    // skips the first. The event lip lies in timeline 1: timeline 0 has none, and 5 is out of
    // range and answers -1 as well.
    const Case cases[] = {
        {"aniBlink", "eyeL", nullptr, -1, 0.25f}, {"aniBlink", "eyeL", "1", -1, 0.75f},
        {"aniBlink", "lip", nullptr, -1, 0.5f},   {"aniBlink", "lip", nullptr, 1, 0.5f},
        {"aniBlink", "lip", nullptr, 0, -1.0f},   {"aniBlink", "eyeL", "3", -1, -1.0f},
        {"aniBlink", "lip", nullptr, 5, -1.0f},   {"aniIdle", "lip", nullptr, -1, -1.0f},
        {"nope", "lip", nullptr, -1, -1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(node->getAnimationEventTime(c.animation, c.event, c.value, c.timeline), c.expected)
            << c.animation << " " << c.event << " " << (c.value ? c.value : "-") << " " << c.timeline;
}

// Reverse play sets the node's time scale to -1 and starts near the end. As that scale belongs to
// the whole node, a later forward play has to set it back to 1.
TEST_F(WJSkeletonAnimationTest, ReversePlayRunsBackFromTheEndAndPlayGoesForwardAgain) {
    ve::Playback* entry = node->playAnimationReverse("aniWalk", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(node->getTimeScale(), -1);
    // The start is 0.01 before the end at 2 seconds, not on it.
    EXPECT_NEAR(entry->getTrackTime(), 1.99f, 1e-4);
    node->update(0.5f);
    EXPECT_NEAR(entry->getTrackTime(), 1.49f, 1e-4);
    // The hand moves from x 30 to 40 in 2 seconds, so at 1.49 it stands at 30 + 7.45 = 37.45. This
    // shows that the pose follows the reversed time and not just the counter.
    EXPECT_NEAR(node->getBonePosition("hand").x, 30 + 10 * 1.49f / 2, 1e-3);

    ve::Playback* forward = node->playAnimation("aniWalk", false);
    EXPECT_EQ(node->getTimeScale(), 1);
    node->update(0.5f);
    EXPECT_NEAR(forward->getTrackTime(), 0.5f, 1e-4);

    ve::Playback* looping = node->playAnimationReverse("aniIdle", true);
    // A loop played backwards starts 0.01 short of 10000 seconds, which leaves it a long way to
    // run before its time reaches zero.
    EXPECT_NEAR(looping->getTrackTime(), 10000 - 0.01f, 0.01f);
    EXPECT_EQ(node->playAnimationReverse("nope", false), nullptr);
}

// The fade calls take the slot, the duration in seconds and the target opacity. Fades advance in
// update() and leave the list when they reach their target.
TEST_F(WJSkeletonAnimationTest, SlotOpacityAndFades) {
    node->setSlotOpacity("face", 100);
    EXPECT_EQ(node->getSlotOpacity("face"), 100);
    // An unknown slot reads as fully opaque.
    EXPECT_EQ(node->getSlotOpacity("nope"), 255);

    node->slotFadeTo("face", 0, 0);   // no duration: nothing
    node->slotFadeTo("face", 1, 100); // already there: nothing
    node->slotFadeTo("nope", 1, 0);
    // None of the three calls may leave an entry: no duration, a target already reached and an
    // unknown slot.
    EXPECT_TRUE(node->getSlotFades().empty());

    node->slotFadeOut("face", 2); // 100 -> 0 over 2 s
    node->update(1);
    // Half of the 2 seconds takes half of the way from 100 to 0.
    EXPECT_EQ(node->getSlotOpacity("face"), 50);
    // The target equals the opacity of this moment, so the call is dropped before it could replace
    // the running fade. The slot therefore still goes on to 0.
    node->slotFadeTo("face", 1, 50); // the current opacity: the running fade goes on
    ASSERT_EQ(node->getSlotFades().size(), 1u);
    node->update(0); // no time, no step
    EXPECT_EQ(node->getSlotOpacity("face"), 50);
    node->update(5);
    // A step of 5 seconds runs far past the end; the opacity stops at the target and does not go
    // below it.
    EXPECT_EQ(node->getSlotOpacity("face"), 0);
    EXPECT_TRUE(node->getSlotFades().empty());

    node->slotFadeIn("face", 1);
    node->slotFadeIn("eyeL", 1); // already 255
    node->update(0.5f);
    // Half of 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(node->getSlotOpacity("face"), 127);
    node->stopSlotFadeTo("face");
    node->update(0.5f);
    // Stopping leaves the opacity where the fade had brought it, neither at the start nor at the
    // target.
    EXPECT_EQ(node->getSlotOpacity("face"), 127);
    node->slotFadeIn("face", 1);
    node->slotFadeOut("eyeL", 1);
    node->clearSlotFadeTo();
    EXPECT_TRUE(node->getSlotFades().empty());
}

// A bound node is placed in its parent's space at each update: offset on the bone, then the
// skeleton node's own rotation, scale and position. Ring and skeleton node are siblings here, so
// the parent's (10, 10) does not show in the numbers.
TEST_F(WJSkeletonAnimationTest, BindingsFollowTheirBone) {
    ve::Node* parent = keep(ve::Node::create());
    parent->setPosition(10, 10);
    parent->addChild(node);
    node->setPosition(100, 0);
    ve::Node* ring = ve::Node::create();
    parent->addChild(ring);
    ve::Node* loose = keep(ve::Node::create()); // no parent: skipped
    EXPECT_FALSE(node->bindNodeToBone(ring, "nope"));
    // The offset is (0, 5), and rotation and scale are followed with 15 added to the one and a
    // factor of 2 on the other.
    ASSERT_TRUE(node->bindNodeToBone(ring, "hand", ve::Vec2(0, 5), true, 15, true, 2));
    ASSERT_TRUE(node->bindNodeToBone(loose, "hand"));

    node->playAnimation("aniWalk", false);
    node->update(1);
    // hand at (30 + 5, 20) in the skeleton, plus the offset, plus the node's place.
    EXPECT_NEAR(ring->getPositionX(), 100 + 35, 1e-3);
    // Bone height 20 plus the offset of 5; the node itself stands at height 0.
    EXPECT_NEAR(ring->getPositionY(), 25, 1e-3);
    EXPECT_NEAR(ring->getRotation(), 15, 1e-3);
    EXPECT_NEAR(ring->getScaleX(), 2, 1e-4);
    // A node without a parent has no space to be placed in. It stays bound but is not moved.
    EXPECT_EQ(loose->getPosition().x, 0);

    node->setRotation(30);
    node->setScale(0.5f);
    node->update(1);
    // The node's 30 plus the 15 of the binding; for the scale, 0.5 times 2 gives 1.
    EXPECT_NEAR(ring->getRotation(), 45, 1e-3);
    EXPECT_NEAR(ring->getScaleY(), 1, 1e-4);
    // After another second the hand has reached (40, 20), so with the offset the point is (40,
    // 25). Going through world space gives the expected place without repeating the binding's own
    // calculation.
    ve::Vec2 world = node->convertToWorldSpace(ve::Vec2(40, 25));
    ve::Vec2 expected = parent->convertToNodeSpace(world);
    EXPECT_NEAR(ring->getPositionX(), expected.x, 1e-3);
    EXPECT_NEAR(ring->getPositionY(), expected.y, 1e-3);

    // An attachment binding follows the attachment's place on the bone.
    ve::Node* eye = ve::Node::create();
    parent->addChild(eye);
    EXPECT_FALSE(node->bindNodeToSlotAttachment(eye, "cape", false, false)); // a mesh
    EXPECT_FALSE(node->bindNodeToSlotAttachment(eye, "nope", false, false));
    ASSERT_TRUE(node->bindNodeToSlotAttachment(eye, "eyeL", true, false));
    node->setRotation(0);
    node->setScale(1);
    node->update(0);
    // The bone is at (0, 60) and the eye sits at (2, 3) on it. With the node at x 100 this gives
    // (102, 63).
    EXPECT_NEAR(eye->getPositionX(), 100 + 2, 1e-3);
    EXPECT_NEAR(eye->getPositionY(), 63, 1e-3);
    // The attachment's 90 degrees turn counterclockwise while a node's rotation counts clockwise,
    // hence the changed sign.
    EXPECT_NEAR(eye->getRotation(), -90, 1e-3);

    node->removeBindNode(ring);
    ASSERT_EQ(node->getBoneBindings().size(), 2u);
    // Removing the first binding must keep the order of the remaining two.
    EXPECT_EQ(node->getBoneBindings()[0].node, loose);
}

// A binding holds a reference of its own, so the skeleton can move a node that everyone else has
// let go. Whoever binds a node has to unbind it, or it stays alive as long as the binding.
TEST_F(WJSkeletonAnimationTest, ABoundNodeIsKeptUntilUnbound) {
    ve::Node* ring = keep(ve::Node::create());
    unsigned int references = ring->getReferenceCount();
    ASSERT_TRUE(node->bindNodeToBone(ring, "hand"));
    ASSERT_TRUE(node->bindNodeToSlotAttachment(ring, "eyeL", true, false));
    ASSERT_EQ(ring->getReferenceCount(), references + 2);
    node->removeBindNode(ring);
    // The node was bound twice, and one call takes off one binding, so one reference remains.
    EXPECT_EQ(ring->getReferenceCount(), references + 1);

    // A node that only the binding holds stays readable while the skeleton moves it.
    ve::Node* parent = keep(ve::Node::create());
    ve::Node* alone = ve::Node::create();
    parent->addChild(alone);
    ASSERT_TRUE(node->bindNodeToBone(alone, "hand"));
    alone->removeFromParent();
    // Emptying the pool removes the last reference from elsewhere. The fixture's node survives
    // this because keep() holds it.
    ve::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(alone->getReferenceCount(), 1u);
    node->update(1);
    EXPECT_EQ(node->getBoneBindings().back().node, alone);
}

// Bone and slot positions are given in the skeleton's own space, and the world versions add the
// node's place. The head at (0, 60) stays there although the node stands at (50, 40), and becomes
// (50, 100) in the world.
TEST_F(WJSkeletonAnimationTest, BoneAndSlotGeometry) {
    node->setPosition(50, 40);
    node->update(0);
    EXPECT_EQ(node->getBonePosition("head"), ve::Vec2(0, 60));
    EXPECT_EQ(node->getSlotPosition("eyeL"), ve::Vec2(0, 60));
    EXPECT_EQ(node->getBonePosition("nope"), ve::Vec2::ZERO);
    EXPECT_EQ(node->getSlotWorldPosition("eyeL"), ve::Vec2(50, 100));
    EXPECT_EQ(node->getBoneWorldPosition("body"), ve::Vec2(50, 60));

    // The eye: x 2, y 3, turned 90 degrees, 8 x 4 scaled 2 x 1.
    ve::Vec2 anchor = node->getSlotAnchorPoint("eyeL");
    // The anchor is the bone's origin as a fraction of the picture's box. Seen from the picture
    // turned by 90 degrees, the way back from (2, 3) is (-3, 2). The scaled box is 16 x 4, so the
    // anchor is -3/16 + 0.5 = 0.3125 and 2/4 + 0.5 = 1.
    EXPECT_NEAR(anchor.x, -3.0f / 16 + 0.5f, 1e-5);
    EXPECT_NEAR(anchor.y, 2.0f / 4 + 0.5f, 1e-5);
    EXPECT_EQ(node->getSlotAnchorPoint("nope"), ve::Vec2::ZERO);
    ve::Vec2 position;
    ve::Size size;
    // Starts at 1 so that the 0 expected below proves that the value was written.
    float rotation = 1;
    ASSERT_TRUE(node->getSlotInfo("face", anchor, position, size, rotation));
    // The bone lies on the lower edge of the face's box.
    EXPECT_NEAR(anchor.y, 0, 1e-5);
    EXPECT_EQ(position, ve::Vec2(50, 60));
    EXPECT_EQ(size.width, 16);
    EXPECT_EQ(rotation, 0);
    // A slot that shows nothing has no box to describe.
    EXPECT_FALSE(node->getSlotInfo("empty", anchor, position, size, rotation));
}

// The rectangle in node space must be the same under any position and scale, whereas the bounding
// box in the parent follows both. Negative scales are the hard part, as they swap the edges.
TEST_F(WJSkeletonAnimationTest, ContentRectanglesUndoPositionAndScaleIncludingMirrors) {
    node->update(0);
    // Measured before the node is moved or scaled, as the reference for all cases.
    ve::Rect own = node->getSkeletonBounds();
    struct Case {
        float scaleX, scaleY;
    };
    for (Case c : {Case{1, 1}, Case{2, 0.5f}, Case{-1, 1}, Case{-0.5f, -2}}) {
        node->setScale(c.scaleX, c.scaleY);
        node->setPosition(30, -20);
        ve::Rect inNode = node->getContentRectInNode();
        EXPECT_NEAR(inNode.size.width, own.size.width, 1e-3) << c.scaleX;
        EXPECT_NEAR(inNode.size.height, own.size.height, 1e-3) << c.scaleY;
        EXPECT_NEAR(inNode.origin.x, own.origin.x, 1e-3) << c.scaleX;
        EXPECT_NEAR(inNode.origin.y, own.origin.y, 1e-3) << c.scaleY;
        ve::Rect inParent = node->getBoundingBox();
        EXPECT_NEAR(inParent.size.width, own.size.width * std::fabs(c.scaleX), 1e-3);
        // In a mirrored node the left edge comes from the right one. At a scale of -0.5, content
        // ending at x 40 would begin at 30 - 20 = 10. The width takes the absolute scale and so
        // stays positive.
        EXPECT_NEAR(inParent.getMinX(), 30 + (c.scaleX > 0 ? own.getMinX() : own.getMaxX()) * c.scaleX, 1e-3);
        EXPECT_EQ(node->getContentScaleSize(), node->getBoundingBox().size);
    }

    ve::Node* parent = keep(ve::Node::create());
    parent->setPosition(5, 7);
    parent->addChild(node);
    // The last case left the node mirrored; from here on just the parent's (5, 7) may make a
    // difference.
    node->setScale(1);
    node->setPosition(0, 0);
    ve::Rect world = node->getContentRectInWorld();
    EXPECT_NEAR(world.origin.x, own.origin.x + 5, 1e-3);
    EXPECT_NEAR(world.origin.y, own.origin.y + 7, 1e-3);

    // Turned nodes: the box of the turned content rectangle; the node-space box stays.
    node->setRotation(90);
    EXPECT_EQ(node->getContentRectInNode().size, own.size);
    ve::Rect turned = node->getBoundingBox();
    // A quarter turn exchanges width and height of the upright box around the content.
    EXPECT_NEAR(turned.size.width, own.size.height, 1e-3);
    EXPECT_NEAR(turned.size.height, own.size.width, 1e-3);
}

// Without a custom size the hit test uses the skeleton's bounds; setting one replaces them with a
// rectangle laid out around the anchor point.
TEST_F(WJSkeletonAnimationTest, TouchAbleSizeAndHitTest) {
    node->update(0);
    node->setPosition(100, 100);
    ve::Rect own = node->getSkeletonBounds();
    ve::Touch touch;
    touch.setTouchInfo(1, ve::Vec2(100 + own.getMidX(), 100 + own.getMidY()));
    EXPECT_TRUE(node->containsTouchLocation(&touch));
    // One unit beyond the right edge at the same height, so x alone decides.
    touch.setTouchInfo(1, ve::Vec2(100 + own.getMaxX() + 1, 100 + own.getMidY()));
    EXPECT_FALSE(node->containsTouchLocation(&touch));

    node->setAnchorPoint(ve::Vec2(0.5f, 0));
    node->setTouchAbleSize(ve::Size(400, 10));
    EXPECT_TRUE(node->isCustomizeTouchRectEnabled());
    // With the anchor in the middle of the lower edge, 400 x 10 reaches from -200 to 200 and from
    // 0 to 10. The touch below is at (150, 5) from the node and thus inside.
    EXPECT_EQ(node->getCustomizeTouchRect().origin, ve::Vec2(-200, 0));
    touch.setTouchInfo(1, ve::Vec2(100 + 150, 105));
    EXPECT_TRUE(node->containsTouchLocation(&touch));
}

// There are two ways to clone. The full clone shares the cache entry and takes over look and click
// handler. The other takes the skeleton data directly, without an entry, and with both flags false
// leaves opacity and clicks at their defaults.
TEST_F(WJSkeletonAnimationTest, ClonesShareTheSkeletonAndKeepItAlive) {
    node->setSkeletonDataFile(doll.json);
    node->setAtlasFile(doll.atlas);
    node->setOpacity(120);
    node->setPosition(7, 8);
    node->setOnClick([](ve::Node*, WJTouchEvent*) {});
    auto* copy = dynamic_cast<WJSkeletonAnimation*>(node->clone(true, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSharedSkeletonData(), node->getSharedSkeletonData());
    EXPECT_EQ(copy->getSkeletonDataFile(), doll.json);
    EXPECT_EQ(copy->getOpacity(), 120);
    EXPECT_EQ(copy->getPosition(), ve::Vec2(7, 8));
    EXPECT_TRUE(copy->isClickAble());

    auto* plain = dynamic_cast<WJSkeletonAnimation*>(node->cloneWithSkeletonData(false, false));
    ASSERT_NE(plain, nullptr);
    keep(plain);
    EXPECT_EQ(plain->getSharedSkeletonData(), nullptr);
    EXPECT_EQ(plain->getSkeletonData(), node->getSkeletonData());
    // The file names come along even with both flags off.
    EXPECT_EQ(plain->getAtlasFile(), doll.atlas);
    EXPECT_EQ(plain->getOpacity(), 255);
    EXPECT_FALSE(plain->isClickAble());

    // The data stays while the clone lives, even once the cache and the source let it go.
    WJSkeletonDataCache::getInstance()->removeAllSkeletonData();
    // The node from SetUp was the first one kept. It must leave the list before the release below,
    // or TearDown would release it a second time.
    kept.erase(kept.begin());
    node->release();
    node = nullptr;
    EXPECT_NE(plain->playAnimation("aniIdle", true), nullptr);
    plain->update(0.5f);
    // Reading the slots touches the shared data itself, so this fails if the data went away with
    // the cache entry.
    EXPECT_EQ(plain->getSkeletonData()->slots.size(), 6u);
}

} // namespace
