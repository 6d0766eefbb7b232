// String building, splitting, parsing and numbered file names.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "wj/utils/WJUtils.h"

namespace {

// The expected strings fix how the width acts: it pads with zeros from 2 to 9, with spaces from 10
// up, and on the right when it is negative, so 7 at -3 becomes "7" and two spaces. It is a
// minimum, so 123 at width 2 is not cut. A minus sign counts towards it, which is why -7 at 3 gets
// a single zero.
TEST(WJUtilsStringTest, StringAddIntUsesTheBuiltFormat) {
    struct Case {
        int value;
        int width;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {7, 2, "a07"},         {7, 1, "a7"},           {123, 2, "a123"},         {7, 0, "a7"},
        {42, 9, "a000000042"}, {7, 10, "a         7"}, {7, 12, "a           7"}, {-7, 3, "a-07"},
        {7, -3, "a7  "},       {0, 3, "a000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WJUtils::stringAddInt("a", c.value, c.width), c.expected)
            << c.value << " width " << c.width;
}

TEST(WJUtilsStringTest, ReplaceAndReplaceAll) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* first;
        const char* all;
    };
    // The last two columns separate one replacement from all of them. For "aabb", taking out the
    // middle "ab" leaves "ab" again: replace stops there, while replaceAll removes that one too
    // and ends with an empty string. For "xx" each original x is replaced once, giving "xyx"
    // twice; scanning the inserted text again would never finish.
    const std::vector<Case> cases = {
        {"a.b.c", ".", "/", "a/b.c", "a/b/c"},
        {"none", "x", "y", "none", "none"},
        {"aabb", "ab", "", "ab", ""},       // a replacement may form a new occurrence
        {"a.b", ".", "..", "a..b", "a..b"}, // `to` holds `from`: one pass, and it ends
        {"xx", "x", "xyx", "xyxx", "xyxxyx"},
        {"abc", "", "z", "abc", "abc"}, // nothing to look for
        {"", "a", "b", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WJUtils::replace(c.text, c.from, c.to), c.first) << c.text << " " << c.from;
        EXPECT_EQ(WJUtils::replaceAll(c.text, c.from, c.to), c.all) << c.text << " " << c.from;
    }
}

TEST(WJUtilsStringTest, SplitTreatsRunsOfSeparatorsAsOne) {
    struct Case {
        const char* text;
        const char* separators;
        std::vector<std::string> tokens;
    };
    // The separators are a set of characters, not one string: " ;" splits at a blank and at a
    // semicolon. A leading run yields one empty token and a trailing run yields none. Empty text,
    // or text made only of separators, still gives one empty token, and with no separators the
    // whole text is the token.
    const std::vector<Case> cases = {
        {"a,,b,", ",", {"a", "b"}}, {",a", ",", {"", "a"}},           {"", ",", {""}},      {"a", ",", {"a"}},
        {",,,", ",", {""}},         {"a b;c", " ;", {"a", "b", "c"}}, {"a:b", "", {"a:b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        WJUtils::split(c.text, c.separators, out);
        EXPECT_EQ(out, c.tokens) << "\"" << c.text << "\"";
    }
    // Tokens are appended and the caller's vector is not cleared, so a reused vector keeps its old
    // entries.
    std::vector<std::string> kept = {"old"};
    WJUtils::split("x", ",", kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"old", "x"}));
}

TEST(WJUtilsStringTest, PrefixSuffixAndEquality) {
    EXPECT_TRUE(WJUtils::startWith("KZSpine_modle01", "KZSpine"));
    EXPECT_FALSE(WJUtils::startWith("KZ", "KZSpine"));
    EXPECT_TRUE(WJUtils::startWith("x", ""));
    EXPECT_TRUE(WJUtils::endWith("thum001.png", ".png"));
    // The suffix also occurs earlier in this text, so a check based on its first occurrence would
    // wrongly fail here.
    EXPECT_TRUE(WJUtils::endWith("a.png.png", ".png"));
    EXPECT_FALSE(WJUtils::endWith("a.png.jpg", ".png"));
    // The text is shorter than the suffix, so the length difference is negative and must not be
    // used as a position.
    EXPECT_FALSE(WJUtils::endWith("png", ".png"));
    EXPECT_TRUE(WJUtils::equals("a", "a"));
    EXPECT_FALSE(WJUtils::equals("a", "A"));
}

TEST(WJUtilsStringTest, ParsesIntegersPointsAndColours) {
    // Values are added after the 9 already present. A part that does not start with a number
    // counts as 0 and is not skipped, so "x" keeps its place in the list, and "4z" gives its
    // leading 4. Empty text adds nothing, hence still 6 entries.
    std::vector<int> numbers = {9};
    WJUtils::parseIntString("1,22,x,-3,4z", numbers);
    EXPECT_EQ(numbers, (std::vector<int>{9, 1, 22, 0, -3, 4}));
    WJUtils::parseIntString("", numbers);
    EXPECT_EQ(numbers.size(), 6u);

    float x = -1.0f, y = -1.0f;
    WJUtils::parsePositionCString("{12.5,-3}", x, y);
    EXPECT_FLOAT_EQ(x, 12.5f);
    EXPECT_FLOAT_EQ(y, -3.0f);
    WJUtils::parsePositionString("{ 1 , 2 }", x, y);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    // Without a comma neither output is written, not even for "{5}", where a first number could be
    // read. Both variables are set again on each pass so that a stray write cannot carry over to
    // the next text.
    for (const char* noComma : {"{5}", "", "{", "12"}) {
        x = 7.0f, y = 8.0f;
        WJUtils::parsePositionCString(noComma, x, y);
        EXPECT_EQ(x, 7.0f) << noComma;
        EXPECT_EQ(y, 8.0f) << noComma;
    }
    WJUtils::parsePositionCString(nullptr, x, y);
    EXPECT_EQ(x, 7.0f);

    struct ColourCase {
        const char* text;
        ve::Color3B colour;
    };
    // Two bars are required, otherwise the result is black: "1|2" fails, but "1|2|" passes and its
    // empty last part reads as 0. Components wrap at 8 bits instead of being clamped, so 256
    // becomes 0, 257 becomes 1 and -1 becomes 255.
    for (const ColourCase& c : std::vector<ColourCase>{{"255|0|10", {255, 0, 10}},
                                                       {"255,0,10", ve::Color3B::BLACK},
                                                       {"256|257|-1", {0, 1, 255}},
                                                       {"1|2", ve::Color3B::BLACK},
                                                       {"1|2|", {1, 2, 0}},
                                                       {"", ve::Color3B::BLACK}}) {
        ve::Color3B got = WJUtils::parseColorString(c.text);
        EXPECT_TRUE(got == c.colour) << c.text << " gave " << int(got.r) << "," << int(got.g) << ","
                                     << int(got.b);
    }
}

TEST(WJUtilsStringTest, NumberedFileNames) {
    EXPECT_EQ(WJUtils::createFileName("p", 3, 3), "p003.png");
    EXPECT_EQ(WJUtils::createFileName("game/thum", 12, 2, ".jpg"), "game/thum12.jpg");
    // At width 40 the 1 stands behind 39 blanks, so the cut removes both the digit and the
    // extension.
    EXPECT_EQ(WJUtils::createFileName("p", 1, 40), "p" + std::string(29, ' ')); // cut to 29 after the prefix
    EXPECT_EQ(WJUtils::createFileNameSuffix("p", 1, 2, 2), "p01-02.png");

    // Three names starting at number 9 with two digits: 09, 10, 11. The list is given back with
    // the same count it was made with.
    char** list = WJUtils::createFileList("frame", 3, 9, 2);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list[0], "frame09.png");
    EXPECT_STREQ(list[2], "frame11.png");
    WJUtils::deleteFileList(list, 3);

    // The prefix alone overfills the name, so the number and the extension are lost and only the
    // length is worth checking.
    char** longNames = WJUtils::createFileList(std::string(120, 'x'), 1, 1, 1);
    EXPECT_EQ(std::strlen(longNames[0]), 99u); // 100 bytes with the terminator
    WJUtils::deleteFileList(longNames, 1);
    // A count of zero gives a null pointer and not an empty list, so callers must check before
    // indexing.
    EXPECT_EQ(WJUtils::createFileList("p", 0, 1, 1), nullptr);
}

TEST(WJUtilsStringTest, AnglesAndRectangles) {
    const float pi = 3.14159265f;
    EXPECT_FLOAT_EQ(WJUtils::radianToDegree(pi), 180.0f);
    EXPECT_FLOAT_EQ(WJUtils::degreeToRadian(90.0f), pi / 2);

    struct Case {
        ve::Vec2 a, b;
        float radian, normal;
    };
    // The angle is that of the line from b to a. The plain form stays between -pi/2 and pi/2 and
    // cannot tell opposite directions apart: (1,1) and (-1,-1) both give pi/4. The normal form
    // covers the full circle from 0 up, so the second becomes 5 * pi / 4. Equal points give 0 in
    // both.
    for (const Case& c : std::vector<Case>{{{1, 1}, {0, 0}, pi / 4, pi / 4},
                                           {{-1, 1}, {0, 0}, -pi / 4, 3 * pi / 4},
                                           {{-1, -1}, {0, 0}, pi / 4, 5 * pi / 4},
                                           {{1, -1}, {0, 0}, -pi / 4, 7 * pi / 4},
                                           {{0, 2}, {0, 0}, pi / 2, pi / 2},
                                           {{0, -2}, {0, 0}, pi / 2, 3 * pi / 2},
                                           {{3, 3}, {3, 3}, 0, 0}}) {
        EXPECT_NEAR(WJUtils::twoPointRadian(c.a, c.b), c.radian, 1e-5) << c.a.x << "," << c.a.y;
        EXPECT_NEAR(WJUtils::twoPointRadianNormal(c.a, c.b), c.normal, 1e-5) << c.a.x << "," << c.a.y;
    }
    EXPECT_NEAR(WJUtils::twoPointDegreeNormal({-1, 0}, {0, 0}), 180.0f, 1e-3);

    // The result is the smaller angle between two directions, without a sign: 10 and 350 are 340
    // apart one way and 20 the other, so 20 is expected. Full turns drop out, so 0 and 720 give 0.
    for (auto c : std::vector<std::array<float, 3>>{
             {10, 350, 20}, {350, 10, 20}, {90, 270, 180}, {0, 720, 0}, {30, 10, 20}, {-170, 170, 20}})
        EXPECT_FLOAT_EQ(WJUtils::subDegree(c[0], c[1]), c[2]) << c[0] << " - " << c[1];

    // Zooming keeps the centre, here (60, 45). Doubling the size to 200 by 100 moves the origin to
    // 60 - 100 = -40 and 45 - 50 = -5.
    ve::Rect zoomed = WJUtils::zoomRect(ve::Rect(10, 20, 100, 50), 2.0f);
    EXPECT_EQ(zoomed, ve::Rect(-40, -5, 200, 100));
}

TEST(WJUtilsStringTest, PointListsAreDeepCopies) {
    auto* points = new std::vector<ve::Vec2*>{new ve::Vec2(1, 2), new ve::Vec2(3, 4)};
    std::vector<ve::Vec2*>* copy = WJUtils::cloneCcpArray(points);
    ASSERT_EQ(copy->size(), 2u);
    // Different addresses with equal values show that the points were copied and not just the
    // pointers to them.
    EXPECT_NE((*copy)[0], (*points)[0]);
    EXPECT_EQ(*(*copy)[1], ve::Vec2(3, 4));
    // Clearing empties the list but leaves the vector usable, so it still has to be released
    // afterwards. The copy is released with its points still in it.
    WJUtils::clearCcpArray(points);
    EXPECT_TRUE(points->empty());
    WJUtils::releaseCcpArray(points);
    WJUtils::releaseCcpArray(copy);
}

} // namespace
