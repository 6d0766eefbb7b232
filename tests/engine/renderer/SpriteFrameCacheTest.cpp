/*
 * Reads a sprite sheet from a property list into named frames that share one texture, then checks
 * what survives when frames are dropped. Every test goes through the process-wide frame cache, and
 * most compare it with the texture cache beneath. References decide the outcome: the cache keeps a
 * frame, a frame keeps its texture, and a test that retains a frame stands in for a sprite still
 * showing it. The last test runs both caches through the director's purge.
 */
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "support/TestSupport.h"

namespace {

using ve::SpriteFrameCache;

class SpriteFrameCacheTest : public vt::EngineTest {
protected:
    // Relative names such as io/sheet.plist resolve against the fixture folder from here on.
    SpriteFrameCacheTest() { ve::FileUtils::getInstance()->setResourceRoot(vt::fixturePath()); }
    SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, ReadsTheFramesOfASheet) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("io/sheet.plist"));
    EXPECT_EQ(frames()->getSpriteFrameNames(), (std::vector<std::string>{"button.png", "star.png"}));
    // A bad entry costs only itself: the sheet still loads and returns true, and each skipped
    // frame leaves a line with its own reason.
    EXPECT_TRUE(logs.contains("frame outside.png skipped: rectangle outside the texture"));
    EXPECT_TRUE(logs.contains("frame broken.png skipped: no readable \"frame\" rectangle"));

    ve::Texture* sheet = ve::TextureCache::getInstance()->getTextureForKey("io/sheet.png");
    ASSERT_NE(sheet, nullptr);
    ve::SpriteFrame* button = frames()->getSpriteFrameByName("button.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTexture(), sheet);
    EXPECT_EQ(button->getRect(), ve::Rect(0, 0, 32, 16));
    EXPECT_FALSE(button->isRotated());
    EXPECT_EQ(button->getOffset(), ve::Vec2(0, 0));
    EXPECT_EQ(button->getOriginalSize(), ve::Size(32, 16));

    ve::SpriteFrame* star = frames()->getSpriteFrameByName("star.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getRect(), ve::Rect(32, 0, 20, 12));
    EXPECT_TRUE(star->isRotated());
    EXPECT_EQ(star->getOffset(), ve::Vec2(1, -2));
    EXPECT_EQ(star->getOriginalSize(), ve::Size(24, 16));

    EXPECT_EQ(frames()->getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_TRUE(logs.contains("sprite frame not found: nothing.png"));
    EXPECT_TRUE(frames()->isSpriteFramesWithFileLoaded("io/sheet.plist"));
}

TEST_F(SpriteFrameCacheTest, UnreadableSheetsAndTexturesFailWithALogLine) {
    vt::TempDir other;
    other.write("lost.plist", vt::readFile(vt::fixturePath("io/sheet.plist")));
    other.write("junk.plist", "no property list");
    // This list gets a picture of the same name beside it, so its case ends at the missing
    // dictionary and not at a missing texture. The copy named lost.plist has no picture in its new
    // folder.
    other.write("noframes.png", vt::readFile(vt::fixturePath("io/sheet.png")));
    other.write("noframes.plist", vt::readFile(vt::fixturePath("io/every_type.plist")));
    struct Case {
        std::string sheet;
        const char* logged;
    };
    const Case cases[] = {
        {"io/none.plist", "sprite sheet not found: io/none.plist"},
        {other.file("lost.plist"), "cannot be loaded"},
        {other.file("junk.plist"), "malformed property list"},
        {other.file("noframes.plist"), "has no \"frames\" dictionary"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a line left by an earlier sheet cannot satisfy this one.
        logs.clear();
        EXPECT_FALSE(frames()->addSpriteFramesWithFile(c.sheet)) << c.sheet;
        EXPECT_TRUE(logs.contains(c.logged)) << c.sheet;
    }
    EXPECT_TRUE(frames()->getSpriteFrameNames().empty());
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoAndTheSheetCanBeReadAgain) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("io/sheet.plist", "io/sheet.png"));
    ve::SpriteFrame* kept = frames()->getSpriteFrameByName("button.png");
    // From here the cache is not the only holder of button.png, which is what spares it below;
    // star.png has no other holder.
    kept->retain();
    frames()->removeUnusedSpriteFrames();
    EXPECT_EQ(frames()->getSpriteFrameNames(), (std::vector<std::string>{"button.png"}));
    // Losing star.png makes the whole sheet count as not loaded, although button.png is still
    // there. That lets the next add read the file again and bring star.png back.
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("io/sheet.plist"));

    ASSERT_TRUE(frames()->addSpriteFramesWithFile("io/sheet.plist"));
    EXPECT_EQ(frames()->getSpriteFrameByName("button.png"), kept) << "frames still in use stay the same";
    EXPECT_NE(frames()->getSpriteFrameByName("star.png"), nullptr);

    // Removal by file takes out held frames too: button.png leaves the cache, while the object
    // lives on through the reference taken above.
    frames()->removeSpriteFramesFromFile("io/sheet.plist");
    EXPECT_TRUE(frames()->getSpriteFrameNames().empty());
    EXPECT_NE(kept->getTexture(), nullptr) << "a frame keeps its texture alive";
    kept->release();

    frames()->addSpriteFrame(ve::SpriteFrame::createWithFile("io/rgba_2x2.png", ve::Rect(0, 0, 2, 2)), "dot");
    EXPECT_EQ(frames()->getSpriteFrameByName("dot")->getOriginalSize(), ve::Size(2, 2));
    frames()->removeSpriteFrames();
    EXPECT_TRUE(frames()->getSpriteFrameNames().empty());
}

} // namespace

namespace {

TEST_F(SpriteFrameCacheTest, TheDirectorsPurgeDropsUnusedFramesThenUnusedTextures) {
    ve::TextureCache* textures = ve::TextureCache::getInstance();
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("io/sheet.plist"));
    ASSERT_NE(textures->addImage("io/rgb_3x1.png"), nullptr);
    ve::SpriteFrame* kept = frames()->getSpriteFrameByName("star.png");
    kept->retain();

    // Frames have to go first, because a frame holds its texture. Here button.png goes, star.png
    // stays and keeps the sheet, and the 3x1 picture has no holder, so one texture of two remains.
    ve::Director::getInstance()->purgeCachedData();
    EXPECT_EQ(frames()->getSpriteFrameNames(), (std::vector<std::string>{"star.png"}));
    EXPECT_EQ(textures->getTextureCount(), 1u) << "only the sheet, held by the kept frame";
    EXPECT_EQ(textures->getTextureForKey("io/sheet.png"), kept->getTexture());
    kept->release();

    // With star.png released, a single purge empties both caches. In the opposite order the sheet
    // would still be held by the frame when textures are looked at.
    ve::Director::getInstance()->purgeCachedData();
    EXPECT_TRUE(frames()->getSpriteFrameNames().empty());
    EXPECT_EQ(textures->getTextureCount(), 0u);
}

} // namespace
