// Labels drawn on a real GL context: where the ink lands, its colour, the outline and shadow
// around it, bitmap-font pixels, and atlas pages that grow after their first draw.
#include <vector>

#include "engine/renderer/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/NodeDrawing.h"
#include "support/GLTestSupport.h"

using namespace ve;

namespace {

struct Ink {
    int count = 0;      // pixels with any alpha
    int opaque = 0;     // pixels with full alpha
    int outsideBox = 0; // inked pixels outside the rectangle asked about
    std::vector<Color4B> opaqueColors;
};

class LabelGLTest : public vt::GLTest {
protected:
    void draw(Node* node) {
        clearSurface();
        visitNode(renderer(), node);
        renderNow();
    }

    // Ink of the whole surface, counted against a box (GL coordinates, edges included).
    Ink inkAround(const Rect& box, int slack = 1) {
        Ink ink;
        std::vector<uint8_t> rows = readRect(0, 0, kWidth, kHeight);
        for (int row = 0; row < kHeight; ++row)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = &rows[(static_cast<size_t>(row) * kWidth + x) * 4];
                if (p[3] == 0) continue;
                const int y = kHeight - 1 - row;
                ++ink.count;
                if (p[3] == 255) {
                    ++ink.opaque;
                    ink.opaqueColors.push_back(Color4B(p[0], p[1], p[2], p[3]));
                }
                if (x < box.getMinX() - slack || x > box.getMaxX() + slack || y < box.getMinY() - slack ||
                    y > box.getMaxY() + slack)
                    ++ink.outsideBox;
            }
        return ink;
    }

    static Label* stems(int size) {
        // "H" and "I" have wide vertical stems: solid pixels to sample.
        Label* label = Label::createWithTrueType("HI", VELMORA_SYSTEM_FONT, size);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(40, 60);
        return label;
    }
};

TEST_F(LabelGLTest, GlyphsLandInsideTheBoxInTheTextColour) {
    Label* label = stems(48);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(255, 0, 0, 255));
    draw(label);
    const Rect box(40, 60, label->getContentSize().width, label->getContentSize().height);
    Ink ink = inkAround(box);
    EXPECT_GT(ink.opaque, 300);
    EXPECT_EQ(ink.outsideBox, 0);
    for (const Color4B& c : ink.opaqueColors) ASSERT_TRUE(vt::colorNear(c, Color4B(255, 0, 0, 255), 0));
    // Every glyph rectangle the label reports holds ink, in world space.
    for (const Rect& r : label->getGlyphRects())
        EXPECT_TRUE(
            vt::colorNear(pixel(static_cast<int>(40 + r.getMinX() + 3), static_cast<int>(60 + r.getMidY())),
                          Color4B(255, 0, 0, 255), 0));

    // The node colour tints the text colour; opacity fades it (premultiplied).
    label->setColor(Color3B(0, 255, 255));
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->setOpacity(128);
    draw(label);
    const Rect first = label->getGlyphRects()[0];
    const int sx = static_cast<int>(40 + first.getMinX() + 3), sy = static_cast<int>(60 + first.getMidY());
    EXPECT_TRUE(vt::colorNear(pixel(sx, sy), Color4B(0, 128, 128, 128), 1));
}

TEST_F(LabelGLTest, OutlineAndShadowChangePixelsAroundTheGlyphs) {
    Label* plain = stems(40);
    ASSERT_NE(plain, nullptr);
    plain->setTextColor(Color4B(255, 0, 0, 255));
    draw(plain);
    const Ink plainInk = inkAround(Rect(0, 0, kWidth, kHeight));
    const Rect stem = plain->getGlyphRects()[1]; // the "I": one solid bar
    const int cx = static_cast<int>(40 + stem.getMidX()), cy = static_cast<int>(60 + stem.getMidY());
    const int leftOfStem = static_cast<int>(40 + stem.getMinX()) - 2;
    EXPECT_EQ(pixel(leftOfStem, cy).a, 0);

    Label* outlined = stems(40);
    outlined->setTextColor(Color4B(255, 0, 0, 255));
    outlined->setOutline(Color4B(0, 0, 255, 255), 3);
    draw(outlined);
    EXPECT_TRUE(vt::colorNear(pixel(leftOfStem, cy), Color4B(0, 0, 255, 255), 2)); // the ring
    EXPECT_TRUE(vt::colorNear(pixel(cx, cy), Color4B(255, 0, 0, 255), 0));         // the text on top
    EXPECT_GT(inkAround(Rect(0, 0, kWidth, kHeight)).count, plainInk.count);

    Label* shadowed = stems(40);
    shadowed->setTextColor(Color4B(255, 0, 0, 255));
    shadowed->setShadow(Color4B(0, 255, 0, 255), Size(6, -6), 0);
    draw(shadowed);
    // Right of the stem and below its foot, where only the shadow reaches.
    const int rightOfStem = static_cast<int>(40 + stem.getMaxX()) + 3;
    EXPECT_TRUE(vt::colorNear(pixel(rightOfStem, cy - 6), Color4B(0, 255, 0, 255), 2));
    EXPECT_TRUE(vt::colorNear(pixel(cx, cy), Color4B(255, 0, 0, 255), 0));

    Label* soft = stems(40);
    soft->setTextColor(Color4B(255, 0, 0, 255));
    soft->setShadow(Color4B(0, 255, 0, 255), Size(6, -6), 4);
    draw(soft);
    const Color4B blurred = pixel(rightOfStem, cy - 6);
    EXPECT_GT(blurred.g, 0);
    EXPECT_LT(blurred.a, 255); // softened, not a hard copy
}

TEST_F(LabelGLTest, BitmapFontDrawsItsPagePixels) {
    Label* label = Label::createWithBitmapFont(vt::fixturePath("label/blocks.fnt"), "AB");
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 100);
    label->setTextColor(Color4B(255, 255, 0, 255));
    draw(label);
    // "A" covers x 101..108, y 103..114; "B" x 108..113.
    EXPECT_TRUE(vt::colorNear(pixel(101, 103), Color4B(255, 255, 0, 255), 0));
    EXPECT_TRUE(vt::colorNear(pixel(108, 114), Color4B(255, 255, 0, 255), 0));
    EXPECT_TRUE(vt::colorNear(pixel(113, 108), Color4B(255, 255, 0, 255), 0));
    EXPECT_EQ(pixel(100, 108).a, 0);
    EXPECT_EQ(pixel(114, 108).a, 0);
    EXPECT_EQ(pixel(104, 102).a, 0);
    EXPECT_EQ(pixel(104, 115).a, 0);
    Ink ink = inkAround(Rect(101, 103, 12, 11), 0);
    EXPECT_EQ(ink.outsideBox, 0);
    EXPECT_EQ(ink.count, 8 * 12 + 6 * 12 - 1 * 12); // the two blocks overlap by one column
}

TEST_F(LabelGLTest, GlyphsAddedAfterTheFirstDrawReachTheTexture) {
    Label* first = Label::createWithTrueType("H", VELMORA_SYSTEM_FONT, 44);
    ASSERT_NE(first, nullptr);
    first->setAnchorPoint(Vec2(0, 0));
    first->setPosition(20, 20);
    draw(first); // the atlas page is on the GPU now
    Label* later = Label::createWithTrueType("MW", VELMORA_SYSTEM_FONT, 44); // same atlas, new glyphs
    later->setAnchorPoint(Vec2(0, 0));
    later->setPosition(20, 120);
    later->setTextColor(Color4B(0, 255, 0, 255));
    draw(later);
    Ink ink = inkAround(Rect(20, 120, later->getContentSize().width, later->getContentSize().height));
    EXPECT_EQ(ink.outsideBox, 0);
    EXPECT_GT(ink.opaque, 200);
    for (const Color4B& c : ink.opaqueColors) ASSERT_TRUE(vt::colorNear(c, Color4B(0, 255, 0, 255), 0));
}

} // namespace
