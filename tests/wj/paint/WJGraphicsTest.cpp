// Pixel operations on decoded images: accessors that ignore pixels outside the image, alpha
// premultiply and unpremultiply in integers, and the scanline flood fill bounded by outline
// colours, with tolerance, up to the image's border and over a very large image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "support/TestSupport.h"
#include "wj/paint/WJGraphics.h"

namespace {

// Exercises pixel access, alpha conversion and flood filling on small images built in memory. The
// fixture's helpers form a chain: one makes an image of a single colour, one draws a square
// outline through the pixel setter, and one turns the result into text, so that a fill is compared
// as a picture. The fills start from a seed point and take black as the boundary colour. The three
// constants are opaque, and the text helper compares against two of them exactly, alpha included.
const ve::Color4B kWhite(255, 255, 255, 255), kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255);

class WJGraphicsTest : public vt::EngineTest {
protected:
    ve::Image* image(int width, int height, const ve::Color4B& color) {
        // Casting the first factor makes the whole product a size_t, so the byte count is not
        // worked out in int.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = color.r;
            rgba[i + 1] = color.g;
            rgba[i + 2] = color.b;
            rgba[i + 3] = color.a;
        }
        ve::Image* result = ve::Image::create();
        result->initWithRawData(rgba.data(), width, height);
        return result;
    }

    // The outline of the square from (a, a) to (b, b), optionally without one pixel.
    void outline(ve::Image* img, int a, int b, const ve::Color4B& color, int gapX = -1, int gapY = -1) {
        // Each corner is written twice with the same colour, which does no harm. The default gap
        // of (-1, -1) matches no pixel as long as a is not negative.
        for (int i = a; i <= b; ++i) {
            for (auto [x, y] : {std::pair{i, a}, std::pair{i, b}, std::pair{a, i}, std::pair{b, i}})
                if (x != gapX || y != gapY) WJGraphics::setPointColor(img, x, y, color);
        }
    }

    // One character per pixel: '#' outline, 'r' filled, '.' anything else.
    std::string picture(ve::Image* img) {
        std::string out;
        for (int y = 0; y < img->getHeight(); ++y) {
            for (int x = 0; x < img->getWidth(); ++x) {
                ve::Color4B c;
                WJGraphics::getPointColor(img, x, y, c);
                // Alpha takes part in the comparison, so white, grey and a translucent red alike
                // come out as '.'. Rows are written from y = 0, the first row in the pixel data.
                out += c == kRed ? 'r' : c == kBlack ? '#' : '.';
            }
            out += '\n';
        }
        return out;
    }
};

TEST_F(WJGraphicsTest, PixelsArePackedRedFirstAndOutsideReadsZero) {
    ve::Image* img = image(3, 2, kWhite);
    // (2, 1) is the last pixel of the 3 × 2 image, at byte (2 + 1 × 3) × 4 = 20. Red sits in the
    // lowest byte of the packed value: 0x80102030 is alpha 0x80, blue 0x10, green 0x20, red 0x30.
    WJGraphics::setImagePointColor(img, 2, 1, 0x80102030u);
    ve::Color4B c;
    EXPECT_TRUE(WJGraphics::getImagePointColor(img, 2, 1, c));
    EXPECT_EQ(c, ve::Color4B(0x30, 0x20, 0x10, 0x80));
    EXPECT_EQ(img->getData()[(2 + 1 * 3) * 4], 0x30); // red at byte (x + y × width) × 4
    EXPECT_EQ(WJGraphics::getImagePointColor(img, 2, 1), 0x80102030u);

    // The whole buffer is kept because a missing x check would not leave it: (3, 0) has the same
    // offset as (0, 1), so the stray write would land on a valid pixel one row on.
    std::vector<uint8_t> before(img->getData(), img->getData() + img->getDataLen());
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
        WJGraphics::setPointColor(img, x, y, kRed);
        // On the first pass c still holds the colour read from (2, 1), so the zeros prove that a
        // failed read overwrites its output.
        EXPECT_FALSE(WJGraphics::getPointColor(img, x, y, c));
        EXPECT_EQ(c, ve::Color4B(0, 0, 0, 0));
        EXPECT_EQ(WJGraphics::getImagePointColor(img, x, y), 0u);
    }
    EXPECT_EQ(std::vector<uint8_t>(img->getData(), img->getData() + img->getDataLen()), before);
    // A freshly created image has no pixel data. It must read as 0, just like a null image.
    EXPECT_EQ(WJGraphics::getImagePointColor(ve::Image::create(), 0, 0), 0u);
    EXPECT_EQ(WJGraphics::getImagePointColor(nullptr, 0, 0), 0u);
}

TEST_F(WJGraphicsTest, AlphaIsMultipliedAndDividedInIntegers) {
    struct Case {
        // The way back loses up to one step because the division drops the fraction: 200 at alpha
        // 128 becomes 100, and 100 × 255 / 128 = 199.2 gives 199. At alpha 1 the loss is far
        // larger for small values: colour 1 becomes 0 and stays 0.
        ve::Color4B straight, premultiplied, back;
    };
    const Case cases[] = {
        {{200, 100, 50, 128}, {100, 50, 25, 128}, {199, 99, 49, 128}},
        {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {{90, 80, 70, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, // alpha 0 gives colour 0
        {{255, 1, 0, 1}, {1, 0, 0, 1}, {255, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        ve::Image* img = image(1, 1, c.straight);
        WJGraphics::blendAlpha(img);
        EXPECT_EQ(WJGraphics::getImagePointColor(img, 0, 0), WJGraphics::packColor(c.premultiplied));
        // The flag has to follow the pixels in both directions, since it is what tells users of
        // the image which form the colours are in.
        EXPECT_TRUE(img->hasPremultipliedAlpha());
        WJGraphics::unblendAlpha(img);
        EXPECT_EQ(WJGraphics::getImagePointColor(img, 0, 0), WJGraphics::packColor(c.back));
        EXPECT_FALSE(img->hasPremultipliedAlpha());
    }
    // A colour larger than its alpha (not premultiplied at all) stops at 255.
    ve::Image* img = image(1, 1, ve::Color4B(200, 10, 0, 100));
    // 200 × 255 / 100 = 510 does not fit a byte and is held at 255, while 10 × 255 / 100 = 25.5
    // becomes 25.
    WJGraphics::unblendAlpha(img);
    EXPECT_EQ(WJGraphics::getImagePointColor(img, 0, 0), WJGraphics::packColor(ve::Color4B(255, 25, 0, 100)));
    WJGraphics::blendAlpha(ve::Image::create());
    WJGraphics::unblendAlpha(nullptr);
}

TEST_F(WJGraphicsTest, ColoursMatchWithinTheSumOfChannelDifferences) {
    std::vector<ve::Color4B> list = {kBlack, ve::Color4B(0, 0, 255, 255)};
    EXPECT_TRUE(WJGraphics::ccc4BEqual(kBlack, list, 0));
    EXPECT_FALSE(WJGraphics::ccc4BEqual(ve::Color4B(1, 0, 0, 255), list, 0));
    // The distance to black is 10 + 10 + 10 + 5 = 35, with alpha counted like the other channels.
    // The tolerance is inclusive, so 35 matches and 34 does not.
    EXPECT_TRUE(WJGraphics::ccc4BEqual(ve::Color4B(10, 10, 10, 250), list, 35));
    EXPECT_FALSE(WJGraphics::ccc4BEqual(ve::Color4B(10, 10, 10, 250), list, 34));
    // One near entry is enough: this colour is 5 + 5 = 10 from the blue entry but far from black.
    // With an empty list there is nothing to match, whatever the tolerance.
    EXPECT_TRUE(WJGraphics::ccc4BEqual(ve::Color4B(0, 5, 250, 255), list, 10));
    EXPECT_FALSE(WJGraphics::ccc4BEqual(kBlack, {}, 1000));
}

TEST_F(WJGraphicsTest, AClosedOutlineKeepsTheFillInside) {
    ve::Image* img = image(8, 8, kWhite);
    outline(img, 1, 5, kBlack);
    // The outline runs from 1 to 5, which leaves the 3 × 3 block from (2, 2) to (4, 4) to be
    // filled around the seed.
    WJGraphics::fillColor(img, ve::Vec2(3, 3), kRed, kBlack, 0);
    EXPECT_EQ(picture(img), "........\n"
                            ".#####..\n"
                            ".#rrr#..\n"
                            ".#rrr#..\n"
                            ".#rrr#..\n"
                            ".#####..\n"
                            "........\n"
                            "........\n");
}

TEST_F(WJGraphicsTest, AOnePixelGapLetsTheFillOutToTheBorder) {
    ve::Image* img = image(8, 8, kWhite);
    // The missing pixel (5, 3) is in the middle of the right side, on the seed's row. Once through
    // it, the fill has to go round the outside in both directions and stop at the image's edges
    // without wrapping.
    outline(img, 1, 5, kBlack, 5, 3);
    WJGraphics::fillColor(img, ve::Vec2(3, 3), kRed, kBlack, 0);
    EXPECT_EQ(picture(img), "rrrrrrrr\n"
                            "r#####rr\n"
                            "r#rrr#rr\n"
                            "r#rrrrrr\n"
                            "r#rrr#rr\n"
                            "r#####rr\n"
                            "rrrrrrrr\n"
                            "rrrrrrrr\n");
}

// An outline drawn with smoothing has grey pixels next to the black ones.
TEST_F(WJGraphicsTest, ToleranceStopsAtAntiAliasedEdgePixels) {
    const ve::Color4B grey(40, 40, 40, 255);
    for (int tolerance : {0, 119, 120}) {
        ve::Image* img = image(9, 9, kWhite);
        outline(img, 1, 7, kBlack);
        // The grey ring lies directly inside the black one, so the fill meets grey first. If grey
        // does not count as boundary it is painted over and black still stops the fill.
        outline(img, 2, 6, grey);
        WJGraphics::fillColor(img, ve::Vec2(4, 4), kRed, kBlack, tolerance);
        ve::Color4B edge, inside, outside;
        WJGraphics::getPointColor(img, 2, 4, edge);
        WJGraphics::getPointColor(img, 4, 4, inside);
        WJGraphics::getPointColor(img, 0, 0, outside);
        EXPECT_EQ(inside, kRed) << tolerance;
        // 40 × 3 = 120 away from black: a boundary only from that tolerance on
        EXPECT_EQ(edge, tolerance >= 120 ? grey : kRed) << tolerance;
        EXPECT_EQ(outside, kWhite) << tolerance;
    }
}

TEST_F(WJGraphicsTest, SeedsThatCannotFillChangeNothing) {
    ve::Image* img = image(6, 6, kWhite);
    outline(img, 0, 3, kBlack);
    std::string before = picture(img);
    // Three seeds are outside the image and two are on the outline. The last two are too large for
    // an int, and converting such a float is undefined in C++, so the range must be checked on the
    // float.
    for (ve::Vec2 seed : {ve::Vec2(-1, 2), ve::Vec2(6, 2), ve::Vec2(2, 6), ve::Vec2(0, 0), ve::Vec2(3, 1),
                          ve::Vec2(1e30f, 2), ve::Vec2(2, -1e30f)}) {
        WJGraphics::fillColor(img, seed, kRed, kBlack, 0);
        EXPECT_EQ(picture(img), before) << seed.x << ", " << seed.y;
    }
    // Filling red over red: nothing to do.
    WJGraphics::fillColor(img, ve::Vec2(5, 5), kRed, kBlack, 0);
    // The copy is filled twice and the first image once. Equal pictures show that the repeated
    // fill ends and changes nothing.
    ve::Image* copy = image(6, 6, kWhite);
    outline(copy, 0, 3, kBlack);
    WJGraphics::fillColor(copy, ve::Vec2(5, 5), kRed, kBlack, 0);
    WJGraphics::fillColor(copy, ve::Vec2(5, 5), kRed, kBlack, 0);
    EXPECT_EQ(picture(copy), picture(img));
    WJGraphics::fillColor(ve::Image::create(), ve::Vec2(0, 0), kRed, kBlack, 0);
    WJGraphics::fillColor(nullptr, ve::Vec2(0, 0), kRed, kBlack, 0);
}

// A serpentine corridor through a 4096 × 4096 picture: a fill that recursed per pixel (or per
// run) would need millions of frames.
TEST_F(WJGraphicsTest, AVeryLargeImageFillsFromOneSeed) {
    const int size = 4096;
    ve::Image* img = image(size, size, kWhite);
    // Walls on every odd row, open at the right end on rows 1, 5, 9 ... and at the left on 3, 7 ...
    for (int y = 1; y < size; y += 2) {
        // y / 2 numbers the walls from 0: row 1 is wall 0 and opens at the right, row 3 is wall 1
        // and opens at the left. The path therefore has to cross the full width between two gaps.
        int gap = (y / 2) % 2 == 0 ? size - 1 : 0;
        for (int x = 0; x < size; ++x)
            if (x != gap) WJGraphics::setPointColor(img, x, y, kBlack);
    }
    WJGraphics::fillColor(img, ve::Vec2(0, 0), kRed, kBlack, 0);
    // Red has no green and black has no red, so testing those two channels counts the white pixels
    // alone.
    size_t white = 0;
    const uint8_t* p = img->getData();
    for (size_t i = 0; i < img->getDataLen(); i += 4)
        if (p[i] == 255 && p[i + 1] == 255) ++white;
    EXPECT_EQ(white, 0u);
    // The last corridor is row size - 2, because the last row is itself a wall. This pixel lies
    // just past the gap in the wall above it, at the far end of the path from the seed.
    EXPECT_EQ(WJGraphics::getImagePointColor(img, size - 1, size - 2), WJGraphics::packColor(kRed));
    EXPECT_EQ(WJGraphics::getImagePointColor(img, 5, 1), WJGraphics::packColor(kBlack));
}

} // namespace
