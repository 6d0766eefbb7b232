// Atlas text: the one-region text the game writes for slot pictures (plain and flipped),
// several pages, turned regions, and the errors of unusable text.
#include <gtest/gtest.h>

#include <cstdio>

#include "SkeletonTestSupport.h"
#include "engine/skeleton/RegionAttachment.h"

namespace {

// The text exactly as the game builds it for a slot picture.
std::string slotPictureAtlas(const char* path, float w, float h, bool flipped) {
    // The text is cut off at 511 characters plus the terminator, so the path has to stay well
    // below that. Neither branch writes a page "size:" line, which means the pixel size must come
    // from the page loader.
    char buffer[512];
    if (!flipped) {
        // The plain picture has "orig" equal to "size" and no offset. %f prints six decimals, so a
        // width of 64 appears as 64.000000 and the parser has to accept fractions where whole
        // pixels are meant.
        std::snprintf(buffer, sizeof buffer,
                      "\n%s\nformat: %s\nfilter: Linear,Linear\nrepeat: none\nwjattachment\n  rotate: false\n"
                      "  xy: 0, 0\n  size: %f, %f\n  orig: %f, %f\n  offset: 0, 0\n  index: -1\n",
                      path, "RGBA8888", w, h, w, h);
    } else {
        // The flip is carried by signs alone: "size" stays positive while "orig" height and the y
        // offset both become -h. For 64 × 32 that gives size 64, 32, orig 64, -32 and offset 0,
        // -32.
        std::snprintf(buffer, sizeof buffer,
                      "\n%s\nformat: %s\nfilter: Linear,Linear\nrepeat: none\nwjattachment\n  rotate: false\n"
                      "  xy: 0, 0\n  size: %f, %f\n  orig: %f, %f\n  offset: 0, %f\n  index: -1\n",
                      path, "RGBA8888", w, h, w, -h, -h);
    }
    return buffer;
}

// Gives every page the same pixel size, as a texture would.
class FixedSizeLoader : public vt::HeaderSizePageLoader {
public:
    // The size is filled in before the base class runs, so the base already sees a page with
    // dimensions. It also replaces a size read from the text, which makes 64 × 32 hold for each
    // page this loader handles.
    bool load(ve::AtlasPage& page, std::string& error) override {
        page.width = 64;
        page.height = 32;
        return HeaderSizePageLoader::load(page, error);
    }
};

// Runs the same checks on both forms of the text. Expected values that depend on the flip are
// chosen by the loop variable; the rest must be equal for both.
TEST(AtlasTest, SlotPictureTextParsesToOneRegion) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "plain");
        FixedSizeLoader pages;
        std::string error;
        // The directory argument is empty, so the page's path comes out the same as its name. The
        // loader is declared before the atlas and therefore outlives it in each pass.
        auto atlas = ve::Atlas::parse(slotPictureAtlas("game/02_makeup/eyeL001.png", 64, 32, flipped), "",
                                      error, &pages);
        ASSERT_TRUE(atlas) << error;
        ASSERT_EQ(atlas->getPages().size(), 1u);
        const ve::AtlasPage& page = *atlas->getPages()[0];
        EXPECT_EQ(page.name, "game/02_makeup/eyeL001.png");
        EXPECT_EQ(page.path, "game/02_makeup/eyeL001.png");
        EXPECT_EQ(page.format, "RGBA8888");
        EXPECT_TRUE(page.linearFilter);
        ASSERT_EQ(atlas->getRegions().size(), 1u);
        const ve::AtlasRegion* region = atlas->findRegion("wjattachment");
        ASSERT_TRUE(region);
        EXPECT_EQ(region->page, &page);
        EXPECT_FALSE(region->rotated);
        EXPECT_EQ(region->width, 64);
        EXPECT_EQ(region->height, 32);
        EXPECT_EQ(region->originalWidth, 64);
        // The negative height must survive parsing unchanged, because the later corner positions
        // depend on its sign. Taking the absolute value here would lose the flip.
        EXPECT_EQ(region->originalHeight, flipped ? -32 : 32);
        EXPECT_EQ(region->offsetY, flipped ? -32 : 0);
        EXPECT_EQ(region->index, -1);
        // The region fills the 64 × 32 page, so the far edges are 64 / 64 and 32 / 32. They are 1
        // in the flipped case too: the flip moves the corners of the quad and leaves the texture
        // coordinates alone.
        EXPECT_FLOAT_EQ(region->u2, 1.0f);
        EXPECT_FLOAT_EQ(region->v2, 1.0f);

        // Placed in a 100 × 50 box, the flipped picture is upside down: its bottom-left corner
        // (first vertex) goes to the top.
        ve::RegionAttachment attachment("wjattachment", "wjattachment");
        // The box is set before the region is attached, and the corners are read right afterwards
        // with no separate update call.
        attachment.width = 100;
        attachment.height = 50;
        attachment.setRegion(region);
        const float* offsets = attachment.getOffsets();
        // Offsets are x, y pairs, so 0 and 1 are the first corner and 4 and 5 the opposite one, in
        // a box centred on the origin. When flipped, a picture pixel is 50 / -32 units high: the
        // first corner is at -25 + (-32 × 50 / -32) = 25, and the opposite one lies 32 pixels
        // further, at 25 - 50 = -25.
        EXPECT_FLOAT_EQ(offsets[0], -50);
        EXPECT_FLOAT_EQ(offsets[1], flipped ? 25 : -25);
        EXPECT_FLOAT_EQ(offsets[4], 50);
        EXPECT_FLOAT_EQ(offsets[5], flipped ? -25 : 25);
    }
}

TEST(AtlasTest, PagesRegionsAndTurnedPictures) {
    vt::HeaderSizePageLoader pages;
    std::string error;
    // The text mixes the layouts the parser must cope with: CRLF line ends, two blank lines
    // between pages, a region without "rotate" or "orig", a "pad" property that must not cause an
    // error, and an unindented region name containing a colon.
    std::string text =
        "page1.png\r\nsize: 128, 64\r\nfilter: Nearest,Nearest\r\na\r\n  xy: 2, 4\r\n  size: 10, 20\r\n"
        "b\r\n  rotate: true\r\n  xy: 64, 0\r\n  size: 40, 16\r\n  orig: 44, 18\r\n  offset: 1, -2\r\n"
        "  index: 3\r\n  pad: 1, 1\r\n\r\n\r\npage2.png\r\nsize: 32, 32\r\nc: d\r\n  xy: 0, 0\r\n  size: 32, "
        "32\r\n\r\n";
    auto atlas = ve::Atlas::parse(text, "chars/", error, &pages);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->getPages().size(), 2u);
    // Pages are loaded in the order they are written, and the directory is put in front of each
    // name.
    EXPECT_EQ(pages.loaded, (std::vector<std::string>{"chars/page1.png", "chars/page2.png"}));
    EXPECT_FALSE(atlas->getPages()[0]->linearFilter);

    const ve::AtlasRegion* a = atlas->findRegion("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->originalWidth, 10); // orig defaults to size
    // Texture coordinates are pixels divided by the page size: the left edge is 2 / 128, and the
    // bottom edge is (4 + 20) / 64.
    EXPECT_FLOAT_EQ(a->u, 2 / 128.0f);
    EXPECT_FLOAT_EQ(a->v2, 24 / 64.0f);

    // The text gives the size as the picture stands upright, 40 × 16. Because it is turned, it
    // covers x 64 to 80 and y 0 to 40 on the page, so width and height trade places in the
    // coordinates below.
    const ve::AtlasRegion* b = atlas->findRegion("b");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->rotated);
    EXPECT_EQ(b->index, 3);
    EXPECT_EQ(b->offsetX, 1);
    EXPECT_EQ(b->offsetY, -2);
    EXPECT_FLOAT_EQ(b->u2, (64 + 16) / 128.0f); // turned: 16 wide, 40 tall on the page
    EXPECT_FLOAT_EQ(b->v2, 40 / 64.0f);
    float u = 0, v = 0;
    // The arguments are fractions of the upright picture, with y running down. Going down the
    // picture moves left on the page, from x = 80 to x = 64, while v stays 0; the picture's x
    // therefore runs down the page.
    b->pictureToTexture(0, 0, u, v); // picture top-left lands on the page rectangle's top-right
    EXPECT_FLOAT_EQ(u, 80 / 128.0f);
    EXPECT_FLOAT_EQ(v, 0);
    b->pictureToTexture(0, 1, u, v); // picture bottom-left: top-left of the page rectangle
    EXPECT_FLOAT_EQ(u, 64 / 128.0f);
    EXPECT_FLOAT_EQ(v, 0);

    const ve::AtlasRegion* c = atlas->findRegion("c: d"); // a colon in a region name is fine
    ASSERT_TRUE(c);
    // The blank lines ended the first page, so this region must point at the second one.
    EXPECT_EQ(c->page, atlas->getPages()[1].get());

    atlas.reset();
    EXPECT_EQ(pages.unloaded.size(), 0u); // pages without a texture have nothing to give back
}

TEST(AtlasTest, UnusableTextGivesAnErrorAndNoAtlas) {
    // Pairs an atlas text with a piece of the error it must produce. Matching a piece leaves the
    // rest of the wording free to change.
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"", "no page"},
        {"\n\n  \n", "no page"},
        {"p.png\nsize: 8, 8\n  xy: 0, 0\n", "line 3: property outside a region"},
        {"p.png\nsize: 8, 8\nr\n  xy 0, 0\n", "line 4: missing ':'"},
        {"p.png\nsize: 8, 8\nr\n  xy: 2, a\n", "line 4: bad value in \"xy: 2, a\""},
        {"p.png\nsize: 8, 8\nr\n  size: 2\n", "line 4: bad value"},
        {"p.png\nsize: 8, 8\nr\n  rotate: sideways\n", "bad value"},
        {"p.png\nsize: 8, 8\nr\n  xy: nan, 1\n", "bad value"},
        {"p.png\nsize: 8, 8\nr\n  xy: 1e300, 1\n", "bad value"},
        {"p.png\nfilter: Blurry,Blurry\n", "line 2: bad value"},
        {"p.png\nr\n  xy: 0, 0\n", "atlas page \"p.png\": no size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new loader and an empty error string per case keep one case's message from satisfying
        // the next.
        vt::HeaderSizePageLoader pages;
        std::string error;
        EXPECT_FALSE(ve::Atlas::parse(c.text, "", error, &pages));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

} // namespace
