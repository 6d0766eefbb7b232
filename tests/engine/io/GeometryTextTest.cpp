/*
 * Checks parsing and writing of points, sizes and rectangles in nested brace notation. Spaces and
 * exponents are accepted, while missing braces, trailing text and non-finite numbers are refused.
 */
#include "engine/io/GeometryText.h"
#include "support/TestSupport.h"

namespace {

TEST(GeometryTextTest, ReadsBraceWrittenRectanglesAndPoints) {
    struct Case {
        const char* text;
        bool ok;
        ve::Rect rect;
    };
    const Case cases[] = {
        {"{{0,0},{32,16}}", true, {0, 0, 32, 16}},
        {" { { 1.5 , -2 } , { 3e1, 4 } } ", true, {1.5f, -2, 30, 4}},
        {"{{0,0},{32,16}", false, {}},
        {"{{0,0},{32,16}}x", false, {}},
        {"{0,0,32,16}", false, {}},
        {"{{a,0},{1,1}}", false, {}},
        {"{{nan,0},{1,1}}", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // Starts from a recognisable value because a failed parse must leave the output as it was.
        // In the second case 3e1 reads as 30.
        ve::Rect rect(9, 9, 9, 9);
        EXPECT_EQ(ve::parseRectText(c.text, rect), c.ok) << c.text;
        EXPECT_EQ(rect, c.ok ? c.rect : ve::Rect(9, 9, 9, 9)) << c.text;
    }
    ve::Vec2 point;
    EXPECT_TRUE(ve::parseVec2Text("{10,20}", point));
    EXPECT_EQ(point, ve::Vec2(10, 20));
    // The whole text has to be one point; a valid beginning is not enough.
    EXPECT_FALSE(ve::parseVec2Text("{10,20}|{5,15}", point));
    ve::Size size;
    EXPECT_TRUE(ve::parseSizeText("{24,16}", size));
    EXPECT_EQ(size, ve::Size(24, 16));
    EXPECT_EQ(ve::rectToText(ve::Rect(1, 2.5f, 3, 4)), "{{1,2.5},{3,4}}");
    ve::Rect back;
    EXPECT_TRUE(ve::parseRectText(ve::rectToText(ve::Rect(7, 8, 9, 10)), back));
    EXPECT_EQ(back, ve::Rect(7, 8, 9, 10));
}

} // namespace
