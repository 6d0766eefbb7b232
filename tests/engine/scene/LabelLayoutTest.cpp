// Line breaking and alignment with a fixed-pitch fake font: every glyph 10 wide, lines 20
// apart, baseline 15 below the top of its line.
#include <gtest/gtest.h>

#include "engine/scene/LabelLayout.h"

namespace {

// The round numbers let every expected position be worked out by hand. A `maxWidth` of 0 means no
// wrapping, and a `boxHeight` of 0 lets the box take the height of its text.
ve::LayoutParams fixedPitch(float maxWidth = 0, float boxHeight = 0, ve::TextHAlign h = ve::TextHAlign::Left,
                            ve::TextVAlign v = ve::TextVAlign::Top) {
    ve::LayoutParams p;
    p.lineHeight = 20;
    p.ascender = 15;
    p.maxWidth = maxWidth;
    p.boxHeight = boxHeight;
    p.hAlign = h;
    p.vAlign = v;
    p.advance = [](char32_t) { return 10.0f; };
    return p;
}

// The text of each line, spaces included, rebuilt from the placed glyphs.
std::vector<std::u32string> lineTexts(const ve::LayoutResult& r) {
    // Sized from the line count and not from the glyphs, so a line without glyphs would still show
    // up as an empty string.
    std::vector<std::u32string> lines(static_cast<size_t>(r.lineCount()));
    for (const auto& g : r.glyphs) lines[static_cast<size_t>(g.line)] += g.code;
    return lines;
}

TEST(LabelLayout, DecodesUtf8AndReplacesMalformedBytes) {
    // One sequence of each length, from one byte to four.
    EXPECT_EQ(ve::decodeUtf8("a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80"),
              (std::u32string{U'a', 0xe9, 0x4e2d, 0x1f600}));
    EXPECT_EQ(ve::decodeUtf8("a\xffz"), (std::u32string{U'a', 0xfffd, U'z'}));
    // Each undecodable byte becomes its own U+FFFD, so the number of marks equals the number of
    // bytes. The next two cases have well-formed bit patterns but forbidden values: 0x2F written
    // in two bytes, and U+D800.
    EXPECT_EQ(ve::decodeUtf8("\xe4\xb8"), (std::u32string{0xfffd, 0xfffd}));             // truncated
    EXPECT_EQ(ve::decodeUtf8("\xc0\xaf"), (std::u32string{0xfffd, 0xfffd}));             // overlong '/'
    EXPECT_EQ(ve::decodeUtf8("\xed\xa0\x80"), (std::u32string{0xfffd, 0xfffd, 0xfffd})); // surrogate
}

TEST(LabelLayout, WrapsAtWordsAndBreaksOverlongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::u32string> lines;
    };
    // At width 80, "hello " takes 60 and "world" would bring the line to 110, so it moves down; at
    // 110 the text fits exactly. Spaces stay at the end of the line they follow, a hyphen allows a
    // break after it, and Chinese characters may break anywhere between them. A word wider than
    // the line is cut, at 40 after four glyphs.
    const std::vector<Case> cases = {
        {"hello world", 0, {U"hello world"}},
        {"hello world", 80, {U"hello ", U"world"}},
        {"hello world", 110, {U"hello world"}},
        {"ab\ncd", 0, {U"ab", U"cd"}},
        {"abcdefghij", 40, {U"abcd", U"efgh", U"ij"}},
        {"a  bb", 30, {U"a  ", U"bb"}},
        {"well-known", 60, {U"well-", U"known"}},
        {"\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b",
         20,
         {std::u32string{0x4e00, 0x4e8c}, std::u32string{0x4e09, 0x56db}}},
    };
    for (const Case& c : cases) {
        auto r = ve::layoutText(ve::decodeUtf8(c.text), fixedPitch(c.width));
        EXPECT_EQ(lineTexts(r), c.lines) << c.text << " in " << c.width;
        // Width 0 means unlimited, so there is no bound to check in those cases.
        if (c.width > 0) {
            for (float w : r.lineWidths) EXPECT_LE(w, c.width) << c.text;
        }
    }
}

TEST(LabelLayout, BoxSizeFollowsDimensionsOrText) {
    auto free = ve::layoutText(U"abc\nab", fixedPitch());
    // The longest line has 3 glyphs of 10, and two lines of 20 make 40.
    EXPECT_FLOAT_EQ(free.width, 30);
    EXPECT_FLOAT_EQ(free.height, 40);
    EXPECT_EQ(free.lineWidths, (std::vector<float>{30, 20}));
    // Given dimensions win over the text, which would need only 30 by 20.
    auto boxed = ve::layoutText(U"abc", fixedPitch(100, 50));
    EXPECT_FLOAT_EQ(boxed.width, 100);
    EXPECT_FLOAT_EQ(boxed.height, 50);
    // Empty text has no lines at all, rather than one empty line of height 20.
    auto empty = ve::layoutText(U"", fixedPitch());
    EXPECT_EQ(empty.lineCount(), 0);
    EXPECT_FLOAT_EQ(empty.height, 0);
}

TEST(LabelLayout, AlignsLinesInTheBox) {
    using H = ve::TextHAlign;
    using V = ve::TextVAlign;
    struct Case {
        H h;
        V v;
        float firstX;        // pen of the first glyph, line "ab" (20 wide) in a 100 × 100 box
        float firstBaseline; // one line of 20
    };
    // Heights are measured upwards from the bottom of the box. At the top the baseline is 100 - 15
    // = 85; centred, half of the spare 80 lies above the line, giving 100 - 40 - 15 = 45; at the
    // bottom it is 20 - 15 = 5. Across, the spare width is 80, of which centring uses 40.
    const std::vector<Case> cases = {
        {H::Left, V::Top, 0, 85},    {H::Center, V::Top, 40, 85}, {H::Right, V::Top, 80, 85},
        {H::Left, V::Center, 0, 45}, {H::Left, V::Bottom, 0, 5},
    };
    for (const Case& c : cases) {
        auto r = ve::layoutText(U"ab", fixedPitch(100, 100, c.h, c.v));
        ASSERT_EQ(r.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(r.glyphs[0].penX, c.firstX) << int(c.h) << int(c.v);
        EXPECT_FLOAT_EQ(r.glyphs[1].penX, c.firstX + 10);
        EXPECT_FLOAT_EQ(r.glyphs[0].baseline, c.firstBaseline) << int(c.h) << int(c.v);
    }
    // Without a width the lines align within the widest one; trailing spaces do not count.
    auto r = ve::layoutText(U"abcd\nab  ", fixedPitch(0, 0, H::Right));
    // The newline produces no glyph, so index 4 is the 'a' of the second line. The widest line is
    // 40 and "ab" without its spaces is 20, which puts the pen at 20.
    EXPECT_FLOAT_EQ(r.glyphs[4].penX, 20);
    EXPECT_FLOAT_EQ(r.glyphs[4].baseline, 40 - 20 - 15);
}

TEST(LabelLayout, KerningMovesTheFollowingGlyphs) {
    auto p = fixedPitch();
    // Only A followed by V is tightened. The V moves from 10 to 7, the last A follows it at 17
    // because V before A is not kerned, and the line ends at 27.
    p.kerning = [](char32_t a, char32_t b) { return (a == 'A' && b == 'V') ? -3.0f : 0.0f; };
    auto r = ve::layoutText(U"AVA", p);
    EXPECT_FLOAT_EQ(r.glyphs[1].penX, 7);
    EXPECT_FLOAT_EQ(r.glyphs[2].penX, 17);
    EXPECT_FLOAT_EQ(r.lineWidths[0], 27);
}

} // namespace
