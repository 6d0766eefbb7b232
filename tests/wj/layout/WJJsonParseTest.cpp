/*
 * Feeds short JSON texts to the helpers that read layout values and compares the results, without
 * any files or nodes. A test parses its text with doc(), picks a member and hands it to a helper;
 * the document owns the values, so it has to outlive the pointers into it. Fallbacks are checked
 * as closely as values, since they differ between helpers and between a missing object and a
 * missing key. Keys are found whatever their case, as "V" for "v" shows.
 */
#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "support/TestSupport.h"
#include "wj/layout/WJJsonParse.h"

namespace {

std::unique_ptr<ve::json::Document> doc(const std::string& text) {
    auto d = ve::json::parse(text, "test");
    EXPECT_TRUE(d) << text;
    return d;
}

TEST(WJJsonParse, Round2TruncatesTowardZero) {
    // In binary 0.29 × 100 comes out just below 29, so simply cutting it would give 0.28; the
    // helper has to allow for that. The fallback -5 equals none of the expected values, so a
    // failed lookup would show.
    struct Case {
        const char* text;
        float expected;
    } cases[] = {{"12.3456", 12.34f}, {"-7.999", -7.99f}, {"-0.019", -0.01f}, {"0.29", 0.29f},
                 {"3", 3.0f},         {"-0.001", 0.0f},   {"1e2", 100.0f},    {"100.999", 100.99f}};
    for (const Case& c : cases) {
        auto d = doc(std::string("{\"v\":") + c.text + "}");
        EXPECT_FLOAT_EQ(Json_getFloatRound2(d.get(), "V", -5), c.expected) << c.text;
    }
    // A number written as text is not converted; it counts as missing and gives the fallback.
    auto d = doc("{\"v\":\"12\"}");
    EXPECT_FLOAT_EQ(Json_getFloatRound2(d.get(), "v", -5), -5);
    EXPECT_FLOAT_EQ(Json_getFloatRound2(d.get(), "w", 7.5f), 7.5f);
}

TEST(WJJsonParse, ValueObjectsAndTheirDefaults) {
    auto d = doc(R"({"Position":{"x":12.3456,"Y":-7.999},"Size":{"X":10},"Scale":{"ScaleY":0.5},
                     "Anchor":{"ScaleX":0.5},"CColor":{"R":300,"G":-1,"A":0},"FileData":{"Path":"a/b.png"},
                     "Blend":{"Src":770}})");
    EXPECT_EQ(parseJsonPosition(ve::json::member(*d, "position")), ve::Vec2(12.34f, -7.99f));
    EXPECT_EQ(parseJsonPosition(nullptr), ve::Vec2(0, 0));

    // Starts at (3, 3) to show that null leaves the size alone, while an object without Y sets the
    // height to 0.
    ve::Size size(3, 3);
    EXPECT_FALSE(parseJsonSize(nullptr, size));
    EXPECT_EQ(size, ve::Size(3, 3));
    EXPECT_TRUE(parseJsonSize(ve::json::member(*d, "Size"), size));
    EXPECT_EQ(size, ve::Size(10, 0));

    EXPECT_EQ(parseJsonScale(ve::json::member(*d, "Scale")), ve::Vec2(1, 0.5f));
    EXPECT_EQ(parseJsonScale(nullptr), ve::Vec2(1, 1));
    // The same kind of keys as for the scale, but a missing one gives 0 here and not 1.
    EXPECT_EQ(parseJsonAnchorPoint(ve::json::member(*d, "Anchor")), ve::Vec2(0.5f, 0));
    EXPECT_EQ(parseJsonAnchorPoint(nullptr), ve::Vec2(0, 0));

    // Low 8 bits: 300 -> 44, -1 -> 255; blue absent -> 255.
    EXPECT_EQ(parseJsonColor(ve::json::member(*d, "CColor")), ve::Color3B(44, 255, 255));
    EXPECT_EQ(parseJsonColor(nullptr), ve::Color3B::WHITE);

    EXPECT_EQ(parseJsonFilePath(ve::json::member(*d, "FileData")), "a/b.png");
    EXPECT_EQ(parseJsonFilePath(nullptr), "");

    ve::BlendFunc blend = parseJsonBlendFunc(ve::json::member(*d, "Blend"));
    EXPECT_EQ(blend.src, 770u);
    // Only the missing half falls back to 771; a missing object gives a different pair as a whole.
    EXPECT_EQ(blend.dst, 771u);
    EXPECT_EQ(parseJsonBlendFunc(nullptr), ve::BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST(WJJsonParse, AlignmentStrings) {
    auto d = doc(R"({"a":{"HorizontalAlignmentType":"HT_Center","VerticalAlignmentType":"VT_Center"},
                     "b":{"HorizontalAlignmentType":"HT_Right","VerticalAlignmentType":3},
                     "c":{}})");
    EXPECT_EQ(parseJsonTextHAlignment(ve::json::member(*d, "a")), 1);
    EXPECT_EQ(parseJsonTextVAlignment(ve::json::member(*d, "a")), 1);
    EXPECT_EQ(parseJsonTextHAlignment(ve::json::member(*d, "b")), 2);
    // A number in place of the text gives 2, not the 0 of a missing key.
    EXPECT_EQ(parseJsonTextVAlignment(ve::json::member(*d, "b")), 2);
    EXPECT_EQ(parseJsonTextHAlignment(ve::json::member(*d, "c")), 0);
    EXPECT_EQ(parseJsonTextVAlignment(ve::json::member(*d, "c")), 0);
}

TEST(WJJsonParse, ItemsAndBooleans) {
    auto d = doc(R"({"list":[1,2],"t":true,"f":false,"n":1})");
    const auto* list = ve::json::member(*d, "list");
    ASSERT_NE(Json_getItemAt(list, 1), nullptr);
    EXPECT_EQ(Json_getItemAt(list, 1)->GetInt(), 2);
    EXPECT_EQ(Json_getItemAt(list, 2), nullptr);
    // On an object the index counts its members and gives the member's value.
    EXPECT_EQ(Json_getItemAt(d.get(), 0), list);
    EXPECT_TRUE(Json_getBool(d.get(), "T", false));
    EXPECT_FALSE(Json_getBool(d.get(), "f", true));
    EXPECT_FALSE(Json_getBool(d.get(), "n", true)); // anything but true is false
    EXPECT_TRUE(Json_getBool(d.get(), "absent", true));
}

} // namespace
