// The label node without GL: fonts of the three kinds, sizes, wrapping, alignment and where
// the glyphs land, effects, and bad fonts.
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "support/TestSupport.h"

namespace {

class LabelNode : public vt::EngineTest {};

// True when `inner` lies within `outer`, edges included. `slack` loosens all four sides, because
// antialiased glyphs may reach slightly past the box.
bool inside(const ve::Rect& inner, const ve::Rect& outer, float slack = 0) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

TEST_F(LabelNode, SystemFontSizesTheLabelToItsText) {
    ve::Label* label = ve::Label::createWithSystemFont("Hello", "Arial", 20.5f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontKind(), ve::Label::FontKind::System);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 20.5f);
    // A copy of the one-line size, kept as the yardstick because the label's own size changes with
    // each setter below.
    const ve::Size one = label->getContentSize();
    EXPECT_GT(one.width, 40);
    // A single line is exactly one line height tall, whatever letters it contains; the two-line
    // text below must therefore be twice as tall.
    EXPECT_NEAR(one.height, label->getLineHeight(), 0.01);
    EXPECT_EQ(label->getGlyphRects().size(), 5u);
    label->setString("Hello\nHello again");
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_NEAR(label->getContentSize().height, 2 * one.height, 0.01);
    EXPECT_GT(label->getContentSize().width, one.width);
    label->setSystemFontSize(41);
    EXPECT_GT(label->getContentSize().width, 1.8f * one.width);
    EXPECT_EQ(label->getAnchorPoint(), ve::Vec2(0.5f, 0.5f));
    // Glyph rectangles are relative to the label's own lower left corner, so the box starts at
    // zero although the anchor is in the middle.
    ve::Rect box(ve::Vec2::ZERO, label->getContentSize());
    for (const ve::Rect& r : label->getGlyphRects())
        EXPECT_TRUE(inside(r, box, 1)) << r.origin.x << "," << r.origin.y;
}

TEST_F(LabelNode, SystemFontNamedByAFontFileUsesThatFile) {
    // This file has to be present on the machine. Without it the label would fall back to the
    // system font, and the comparison of widths below would fail.
    const std::string serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    ve::Label* sans = ve::Label::createWithSystemFont("Wedding gown", "Helvetica", 24.5f);
    ve::Label* file = ve::Label::createWithSystemFont("Wedding gown", serif, 24.5f);
    // Unlike a TrueType label, a system font label with a missing file is still created, so all
    // three pointers must be valid.
    ve::Label* missing = ve::Label::createWithSystemFont("Wedding gown", "fonts/gone.ttf", 24.5f);
    ASSERT_TRUE(sans && file && missing);
    EXPECT_NE(file->getContentSize().width, sans->getContentSize().width);
    EXPECT_EQ(missing->getContentSize(), sans->getContentSize()); // falls back to the system font
    EXPECT_EQ(file->getFontKind(), ve::Label::FontKind::System);
}

TEST_F(LabelNode, WrapsInsideDimensionsAndAligns) {
    ve::Label* label =
        ve::Label::createWithSystemFont("one two three four five six", "", 16, ve::Size(90, 120),
                                        ve::TextHAlign::Right, ve::TextVAlign::Bottom);
    ASSERT_NE(label, nullptr);
    // With dimensions set, the content size is those dimensions and no longer follows the text.
    EXPECT_EQ(label->getContentSize(), ve::Size(90, 120));
    EXPECT_GE(label->getStringNumLines(), 3);
    const auto rects = label->getGlyphRects();
    // `minY` starts far above any real value so that the first rectangle replaces it; `maxX` can
    // start at 0 because the ink lies at positive x.
    float maxX = 0, minY = 1e9f;
    for (const ve::Rect& r : rects) {
        EXPECT_TRUE(inside(r, ve::Rect(0, 0, 90, 120), 1));
        maxX = std::max(maxX, r.getMaxX());
        minY = std::min(minY, r.getMinY());
    }
    EXPECT_GT(maxX, 80); // right-aligned: ink reaches the right edge
    EXPECT_LT(minY, 10); // bottom-aligned: the last line sits at the bottom
    // The alignment changes on a label that has already been laid out, and the next call for the
    // rectangles must show the new positions without any further step.
    label->setAlignment(ve::TextHAlign::Left, ve::TextVAlign::Top);
    float minX = 1e9f, maxY = 0;
    for (const ve::Rect& r : label->getGlyphRects()) {
        minX = std::min(minX, r.getMinX());
        maxY = std::max(maxY, r.getMaxY());
    }
    // Now the ink must start near the left edge at 0 and reach close to the top edge at 120.
    EXPECT_LT(minX, 3);
    EXPECT_GT(maxY, 110);
}

TEST_F(LabelNode, TrueTypeConfigAppliesOrKeepsTheOldFont) {
    ve::Label* label = ve::Label::createWithTrueType("Abc", VELMORA_SYSTEM_FONT, 18);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontKind(), ve::Label::FontKind::TrueType);
    const float width = label->getContentSize().width;
    // A separate copy: changing its size does nothing to the label until it is handed back through
    // `setTrueTypeConfig`.
    ve::TrueTypeConfig config = label->getTrueTypeConfig();
    EXPECT_EQ(config.fontSize, 18);
    config.fontSize = 36;
    EXPECT_TRUE(label->setTrueTypeConfig(config));
    // Double the size should give about double the width; the margin of 3 allows for advances that
    // do not scale exactly.
    EXPECT_NEAR(label->getContentSize().width, 2 * width, 3);
    // A missing file and a size of 0 are both refused with false, and the label keeps the last
    // configuration that worked, at size 36.
    EXPECT_FALSE(label->setTrueTypeConfig(ve::TrueTypeConfig{"fonts/missing.ttf", 20}));
    EXPECT_FALSE(label->setTrueTypeConfig(ve::TrueTypeConfig{VELMORA_SYSTEM_FONT, 0}));
    EXPECT_EQ(label->getTrueTypeConfig().fontSize, 36);
    EXPECT_TRUE(logs.contains("fonts/missing.ttf"));
    // The factory has no earlier font to keep, so here the same failure gives no label at all.
    EXPECT_EQ(ve::Label::createWithTrueType("x", "fonts/missing.ttf", 12), nullptr);
    // Setting a system font size on a TrueType label also switches its kind, so the call does more
    // than resize.
    label->setSystemFontSize(30);
    EXPECT_EQ(label->getFontKind(), ve::Label::FontKind::System);
}

TEST_F(LabelNode, OutlineAndShadowLeaveTheTextWhereItIs) {
    ve::Label* label = ve::Label::createWithTrueType("Ox", VELMORA_SYSTEM_FONT, 30);
    ASSERT_NE(label, nullptr);
    // Taken before the effects are added. The rectangles and the content size describe the bare
    // text, so they must stay exactly equal and layouts do not shift when an outline or shadow is
    // switched on.
    const auto plain = label->getGlyphRects();
    const ve::Size size = label->getContentSize();
    label->setOutline(ve::Color4B::BLACK, 3);
    label->setShadow(ve::Color4B(0, 0, 0, 200), ve::Size(4, -4), 2);
    EXPECT_TRUE(label->hasOutline());
    EXPECT_TRUE(label->hasShadow());
    EXPECT_EQ(label->getGlyphRects(), plain);
    EXPECT_EQ(label->getContentSize(), size);
    label->removeOutline();
    label->removeShadow();
    EXPECT_FALSE(label->hasOutline() || label->hasShadow());
}

TEST_F(LabelNode, BitmapFontPlacesGlyphsFromTheFile) {
    ve::Label* label = ve::Label::createWithBitmapFont(vt::fixturePath("label/blocks.fnt"), "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontKind(), ve::Label::FontKind::Bitmap);
    // One line of 16 with the baseline 13 below its top: baseline at y = 3. "A" starts 1
    // right of the pen, "B" at 10 - 2 (kerning).
    const auto rects = label->getGlyphRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], ve::Rect(1, 3, 8, 12));
    EXPECT_EQ(rects[1], ve::Rect(8, 3, 6, 12));
    // B's pen stands at 10 - 2 = 8 and its advance is 8, which gives a width of 16; the height is
    // the font's line height.
    EXPECT_EQ(label->getContentSize(), ve::Size(16, 16));
    label->setString("A A");
    // The space yields no rectangle, so index 1 is the second A: 10 for the first A, 5 for the
    // space and A's own offset of 1.
    EXPECT_EQ(label->getGlyphRects()[1].origin.x, 10 + 5 + 1);
    label->setString("AZ"); // no Z in the font: nothing drawn, nothing lost
    EXPECT_EQ(label->getGlyphRects().size(), 1u);
}

TEST_F(LabelNode, UnusableBitmapFontsAreRefusedWithALogLine) {
    EXPECT_EQ(ve::Label::createWithBitmapFont("fonts/none.fnt", "x"), nullptr);
    EXPECT_TRUE(logs.contains("fonts/none.fnt"));
    // This text parses, but the page image it names does not exist, so the refusal comes from
    // loading the page and the log names the image.
    const std::string noPage = temp.write("nopage.fnt", "common lineHeight=10 base=8 pages=1\n"
                                                        "page id=0 file=\"gone.png\"\n");
    EXPECT_EQ(ve::Label::createWithBitmapFont(noPage, "x"), nullptr);
    EXPECT_TRUE(logs.contains("gone.png"));
    const std::string broken = temp.write("broken.fnt", "common lineHeight=x\n");
    // A refused font file must leave an existing label as it was, here still with the system font
    // it was created with.
    ve::Label* label = ve::Label::create();
    EXPECT_FALSE(label->setBitmapFontFile(broken));
    EXPECT_EQ(label->getFontKind(), ve::Label::FontKind::System);
}

TEST_F(LabelNode, EmptyAndMalformedTextIsSafe) {
    ve::Label* label = ve::Label::create();
    ASSERT_NE(label, nullptr);
    // No text and no dimensions give a size of zero, not the height of an empty line.
    EXPECT_EQ(label->getContentSize(), ve::Size(0, 0));
    // Malformed bytes, including a sequence cut off at the end, neither stop the layout nor add
    // lines; the readable part still has a width.
    label->setString("bad \xff\xfe utf8 \xe4\xb8");
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_GT(label->getContentSize().width, 0);
    // Negative dimensions become 0, the value that means no limit.
    label->setDimensions(-5, -5);
    EXPECT_EQ(label->getDimensions(), ve::Size(0, 0));
}

} // namespace
