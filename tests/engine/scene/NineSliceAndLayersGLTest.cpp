// Nine-slice sprites at several sizes, colour and gradient layers, and the shape node.
#include "engine/platform/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/ShapeNode.h"
#include "support/GLTestSupport.h"

using namespace ve;

namespace {

// kClear is what the tests expect of a pixel that nothing has covered.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kClear(0, 0, 0, 0);

class NineSliceAndLayersGLTest : public vt::GLTest {
protected:
    // Clears first, so a pixel left by an earlier case of the same test cannot satisfy the samples
    // of the next one. Pixels may be read once renderNow() has returned.
    void draw(Node* node) {
        clearSurface();
        visitNode(renderer(), node);
        renderNow();
    }
};

// A 30 × 30 picture: a 10-pixel red border around a green centre.
TEST_F(NineSliceAndLayersGLTest, NineSliceKeepsCornersAndStretchesTheRest) {
    Texture* framed = vt::makeTexture(30, 30, [](int x, int y) {
        bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
        return border ? kRed : kGreen;
    });
    // Nearest-pixel filtering keeps the grid lines exact.
    framed->setAliasTexParameters();
    struct Sample {
        int x, y;
        Color4B expected;
    };
    // Samples sit just inside and outside the 10-pixel frame. In "wide" the centre spans x 10 to
    // 110 and y 10 to 50, so (12, 30) and (60, 48) are green; stretched as a whole, the border
    // would be 40 by 20 there and both would be red. In "nine-slice off" (20, 45) is red for the
    // opposite reason.
    struct Case {
        const char* name;
        bool scale9;
        Size size;
        std::vector<Sample> samples;
    } cases[] = {
        {"wide",
         true,
         Size(120, 60),
         {{5, 5, kRed},
          {5, 30, kRed},
          {12, 30, kGreen},
          {108, 30, kGreen},
          {115, 30, kRed},
          {60, 55, kRed},
          {60, 48, kGreen},
          {125, 30, kClear}}},
        {"tall",
         true,
         Size(40, 100),
         {{5, 50, kRed},
          {15, 50, kGreen},
          {25, 50, kGreen},
          {35, 50, kRed},
          {20, 95, kRed},
          {20, 5, kRed},
          {20, 12, kGreen}}},
        // Stretched as a whole: the border grows to 30 of 90.
        {"nine-slice off",
         false,
         Size(90, 90),
         {{20, 45, kRed}, {45, 45, kGreen}, {70, 45, kRed}, {45, 80, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rect marks the green middle of the picture, the part that may stretch. A new sprite
        // for each case keeps the size and mode of the previous one out of it.
        NineSliceSprite* sprite = NineSliceSprite::createWithTexture(framed, Rect(10, 10, 10, 10));
        ASSERT_NE(sprite, nullptr);
        // The original size is that of the picture; the preferred size set below changes the
        // content size.
        EXPECT_EQ(sprite->getOriginalSize(), Size(30, 30));
        sprite->setScale9Enabled(c.scale9);
        sprite->setPreferredSize(c.size);
        // With the corner as anchor and the position left at the origin, sprite coordinates equal
        // surface pixels, which the sample tables rely on.
        sprite->setAnchorPoint(Vec2(0, 0));
        EXPECT_EQ(sprite->getContentSize(), c.size);
        draw(sprite);
        for (const Sample& s : c.samples)
            EXPECT_TRUE(vt::colorNear(pixel(s.x, s.y), s.expected)) << "at " << s.x << ", " << s.y;
    }
}

TEST_F(NineSliceAndLayersGLTest, ColorLayerFillsItsSizeWithItsColourAndOpacity) {
    ColorLayer* layer = ColorLayer::create(Color4B(0, 0, 255, 255), 50, 40);
    // Placed at (10, 20) with size 50 × 40, the layer covers x 10 to 60 and y 20 to 60. The
    // samples lie two pixels inside two opposite corners and two pixels beyond the right and top
    // edges.
    layer->setPosition(10, 20);
    layer->setOpacity(128);
    draw(layer);
    // Colour is multiplied by alpha on the surface: blue 255 at opacity 128 reads as 128, with
    // alpha 128.
    EXPECT_TRUE(vt::colorNear(pixel(12, 22), Color4B(0, 0, 128, 128)));
    EXPECT_TRUE(vt::colorNear(pixel(58, 58), Color4B(0, 0, 128, 128)));
    EXPECT_TRUE(vt::colorNear(pixel(62, 30), kClear));
    EXPECT_TRUE(vt::colorNear(pixel(30, 62), kClear));
}

TEST_F(NineSliceAndLayersGLTest, GradientEndsTakeTheirColoursAlongTheVector) {
    struct Case {
        const char* name;
        // The vector points from the start colour to the end colour with y upwards, so (0, -1)
        // begins at the top row, 99, and ends at row 0.
        Vec2 vector;
        Vec2 startAt, endAt;
    } cases[] = {{"downwards", Vec2(0, -1), Vec2(50, 99), Vec2(50, 0)},
                 {"to the right", Vec2(1, 0), Vec2(0, 50), Vec2(99, 50)},
                 {"diagonal", Vec2(1, 1), Vec2(0, 0), Vec2(99, 99)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GradientLayer* layer =
            GradientLayer::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 128), c.vector);
        layer->setContentSize(Size(100, 100));
        draw(layer);
        EXPECT_TRUE(vt::colorNear(pixel(int(c.startAt.x), int(c.startAt.y)), Color4B(255, 0, 0, 255), 6));
        // The end colour has alpha 128, so its blue of 255 reads as 128. The tolerance of 6 leaves
        // room for the pixel centre lying half a pixel inside the edge, about 1.3 levels along a
        // ramp of 100 pixels.
        EXPECT_TRUE(vt::colorNear(pixel(int(c.endAt.x), int(c.endAt.y)), Color4B(0, 0, 128, 128), 6));
    }
    // No vector is passed here. The centre is half way along a vertical, horizontal or diagonal
    // ramp alike, so the check does not depend on the default direction.
    GradientLayer* layer = GradientLayer::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    layer->setContentSize(Size(100, 100));
    draw(layer);
    // Half way: half of each.
    EXPECT_TRUE(vt::colorNear(pixel(50, 50), Color4B(128, 0, 128, 255), 6));
}

TEST_F(NineSliceAndLayersGLTest, ShapeNodeDrawsFilledAndOutlinedPrimitives) {
    ShapeNode* shapes = ShapeNode::create();
    shapes->drawSolidRect(Vec2(10, 10), Vec2(40, 40), Color4F(1, 0, 0, 1));
    // The width has to be set before the line is added. Four pixels around y = 20 reach from 18 to
    // 22, so (90, 20) is covered and (90, 25) is not.
    shapes->setLineWidth(4);
    shapes->drawLine(Vec2(60, 20), Vec2(120, 20), Color4F(0, 1, 0, 1));
    shapes->drawSolidCircle(Vec2(180, 180), 20, 0, 32, Color4F(0, 0, 1, 1));
    Vec2 triangle[3] = {Vec2(60, 60), Vec2(120, 60), Vec2(90, 120)};
    // A transparent fill with a white border leaves the inside empty: (90, 60) lies on the bottom
    // edge, while (90, 80) is well within the triangle.
    shapes->drawPolygon(triangle, 3, Color4F(0, 0, 0, 0), 2, Color4F(1, 1, 1, 1));
    shapes->drawPoint(Vec2(200, 30), 6, Color4F(1, 1, 0, 1));
    draw(shapes);
    EXPECT_TRUE(vt::colorNear(pixel(25, 25), kRed));
    EXPECT_TRUE(vt::colorNear(pixel(90, 20), kGreen));
    EXPECT_TRUE(vt::colorNear(pixel(90, 25), kClear));
    EXPECT_TRUE(vt::colorNear(pixel(185, 185), Color4B(0, 0, 255, 255)));
    // About 32 pixels from the centre of the circle, beyond its radius of 20.
    EXPECT_TRUE(vt::colorNear(pixel(203, 203), kClear));
    EXPECT_TRUE(vt::colorNear(pixel(90, 60), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(vt::colorNear(pixel(90, 80), kClear)) << "outline only, no fill";
    EXPECT_TRUE(vt::colorNear(pixel(200, 30), Color4B(255, 255, 0, 255)));
    // Clearing has to drop the stored geometry as well as the count, so the same node is drawn
    // again and the rectangle's pixel must stay empty.
    shapes->clear();
    EXPECT_EQ(shapes->getVertexCount(), 0u);
    draw(shapes);
    EXPECT_TRUE(vt::colorNear(pixel(25, 25), kClear));
}

} // namespace
