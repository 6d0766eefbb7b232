// The text .fnt reader: a hand-written fixture and the ways a file can be unusable.
#include <gtest/gtest.h>

#include "engine/scene/BitmapFont.h"
#include "support/TestSupport.h"

namespace {

// The parser takes the file's text, not a path, so the test reads the fixture itself. If parsing
// fails, the error text is printed and the test stops before it looks at a half-filled font.
TEST(LabelBitmapFont, ReadsTheFixture) {
    ve::BitmapFont font;
    std::string error;
    ASSERT_TRUE(ve::parseBitmapFont(vt::readFile(vt::fixturePath("label/blocks.fnt")), font, error)) << error;
    EXPECT_EQ(font.face, "Blocks");
    EXPECT_EQ(font.size, 16);
    EXPECT_EQ(font.lineHeight, 16);
    EXPECT_EQ(font.base, 13);
    EXPECT_EQ(font.scaleW, 32);
    ASSERT_EQ(font.pages, std::vector<std::string>{"blocks.png"});
    ASSERT_EQ(font.glyphs.size(), 3u);
    // A glyph is looked up by character code and comes back as a pointer that is null for a code
    // the font lacks, as 'Z' shows below. The assertion therefore has to precede the dereferences.
    const ve::BitmapGlyph* b = font.findGlyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 10);
    EXPECT_EQ(b->width, 6);
    EXPECT_EQ(b->height, 12);
    EXPECT_EQ(b->yOffset, 1);
    EXPECT_EQ(b->xAdvance, 8);
    EXPECT_EQ(font.findGlyph('Z'), nullptr);
    // Kerning belongs to an ordered pair: A before B moves by -2, while B before A has no entry
    // and yields 0.
    EXPECT_EQ(font.getKerning('A', 'B'), -2);
    EXPECT_EQ(font.getKerning('B', 'A'), 0);
}

TEST(LabelBitmapFont, RejectsUnusableFilesNamingTheLine) {
    const std::string common = "common lineHeight=16 base=13 scaleW=32 scaleH=16 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    struct Case {
        std::string text;
        // Only a piece of the message is compared, enough to pin down the line or the cause while
        // leaving the rest of the wording free.
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"", "no 'common'"},
        {page, "no 'common'"},
        {common, "no 'page'"},
        {"common lineHeight=0 base=1 pages=1\n" + page, "line 1"},
        {common + page + "char id=65 x=abc\n", "line 3: bad value for x"},
        {common + page + "char id=65 x=0 y=0 width=-4 height=2\n", "line 3"},
        {common + page + "char id=65 page=3\n", "missing page"},
        {common + "page id=4 file=\"p.png\"\n", "line 2: page id"},
        {common + "page id=0 file=\"../secret.png\"\n", "line 2: unusable page file"},
        {common + "page id=0 file=\"/etc/p.png\"\n", "unusable page file"},
        {common + "page id=0 file=\"open.png\n", "line 2: unterminated"},
        {common + page + "kerning first=65 second=x amount=1\n", "line 3"},
        {common + page + "char x=1\n", "char without id"},
    };
    // Font and error are made anew for each case, so a message left by one case cannot satisfy the
    // next.
    for (const Case& c : cases) {
        ve::BitmapFont font;
        std::string error;
        EXPECT_FALSE(ve::parseBitmapFont(c.text, font, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(LabelBitmapFont, ToleratesWindowsLineEndsAndUnknownTags) {
    ve::BitmapFont font;
    std::string error;
    // Every line ends in \r\n, so a carriage return kept by the parser would stick to the last
    // value, such as pages=1 or page=0. The quoted names contain spaces, which must not split
    // them, and a subdirectory in a page name is accepted.
    const std::string text = "info face=\"Two Words\" size=12\r\ncommon lineHeight=14 base=11 pages=1\r\n"
                             "page id=0 file=\"sub/p 1.png\"\r\nextra something=1\r\n"
                             "char id=97 x=1 y=2 width=3 height=4 xoffset=-1 yoffset=2 xadvance=5 page=0\r\n";
    ASSERT_TRUE(ve::parseBitmapFont(text, font, error)) << error;
    EXPECT_EQ(font.face, "Two Words");
    EXPECT_EQ(font.pages[0], "sub/p 1.png");
    ASSERT_NE(font.findGlyph('a'), nullptr);
    EXPECT_EQ(font.findGlyph('a')->xOffset, -1);
    EXPECT_EQ(font.findGlyph('a')->page, 0);
}

} // namespace
