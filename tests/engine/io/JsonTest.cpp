/*
 * Checks the lenient JSON reader that the lookup helpers form on top of a parsed document. Members
 * are found by name without regard to case or by index, and typed getters turn them into plain
 * values or fall back to the caller's default. Null or unsuitable parents are passed through as
 * null, so lookups can be chained without checks in between.
 */
#include <climits>

#include "engine/io/Json.h"
#include "support/TestSupport.h"

namespace {

namespace json = ve::json;

class JsonTest : public vt::EngineTest {};

// "Name" and "name" differ just by case on purpose, and "Text" holds a digit as a string to show
// that it is not converted.
const char* const kNode = R"({
  "Name": "btnClose", "name": "lower-case twin",
  "Tag": 12.9, "Negative": -12.9, "Huge": 1e20, "Text": "7", "Flag": true, "Off": false, "Zero": 0,
  "Position": {"X": 10.5, "Y": -3}, "Children": [1, "two", {"ctype": "SpriteObjectData"}]
})";

TEST_F(JsonTest, KeysMatchIgnoringCaseWithAnExactMatchFirst) {
    auto doc = json::parse(std::string(kNode), "node.json");
    ASSERT_TRUE(doc);
    EXPECT_EQ(json::getString(doc.get(), "Name"), "btnClose");
    EXPECT_EQ(json::getString(doc.get(), "name"), "lower-case twin");
    // No member is spelled "NAME", so the first one that matches without case, "Name", is taken.
    EXPECT_EQ(json::getString(doc.get(), "NAME"), "btnClose");
    EXPECT_FLOAT_EQ(json::getFloat(json::member(doc.get(), "position"), "x"), 10.5f);
    EXPECT_EQ(json::getString(json::itemAt(json::member(doc.get(), "children"), 2), "CTYPE"), "SpriteObjectData");
    EXPECT_EQ(json::member(doc.get(), "Nam"), nullptr);
    EXPECT_EQ(json::member(json::member(doc.get(), "Tag"), "x"), nullptr) << "members of a number";
    EXPECT_EQ(json::member(nullptr, "x"), nullptr);
}

TEST_F(JsonTest, IntegerReadsTruncateTowardZeroAndWrongKindsGiveTheDefault) {
    auto doc = json::parse(std::string(kNode));
    ASSERT_TRUE(doc);
    struct Case {
        const char* key;
        int expected;
    };
    // Truncation makes -12.9 into -12, where rounding down would give -13, and 1e20 is clamped to
    // INT_MAX. The value -1 is the default passed below, so it marks a missing key or a wrong
    // kind.
    const Case cases[] = {{"tag", 12},         {"negative", -12}, {"huge", INT_MAX}, {"text", -1},
                          {"flag", -1},        {"position", -1},  {"absent", -1},    {"zero", 0},
                          {"Position", -1}};
    for (const auto& c : cases) EXPECT_EQ(json::getInt(doc.get(), c.key, -1), c.expected) << c.key;
    EXPECT_DOUBLE_EQ(json::getDouble(doc.get(), "negative"), -12.9);
    EXPECT_FLOAT_EQ(json::getFloat(doc.get(), "text", 2.5f), 2.5f);
    EXPECT_EQ(json::getString(doc.get(), "tag", "none"), "none");
}

TEST_F(JsonTest, BooleansAreTrueOnlyForJsonTrue) {
    auto doc = json::parse(std::string(kNode));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(json::getBool(doc.get(), "flag", false));
    // The default counts for an absent key; a member that is present but not true gives false even
    // when the default is true.
    EXPECT_FALSE(json::getBool(doc.get(), "off", true));
    EXPECT_FALSE(json::getBool(doc.get(), "zero", true)) << "a number is not true";
    EXPECT_FALSE(json::getBool(doc.get(), "text", true));
    EXPECT_TRUE(json::getBool(doc.get(), "absent", true));
}

TEST_F(JsonTest, ItemsOfArraysAndObjectsByIndex) {
    auto doc = json::parse(std::string(kNode));
    ASSERT_TRUE(doc);
    const json::Value* children = json::member(doc.get(), "children");
    EXPECT_EQ(json::size(children), 3);
    EXPECT_EQ(json::asInt(json::itemAt(children, 0)), 1);
    EXPECT_EQ(json::asString(json::itemAt(children, 1)), "two");
    EXPECT_EQ(json::itemAt(children, 3), nullptr);
    EXPECT_EQ(json::itemAt(children, -1), nullptr);
    const json::Value* position = json::member(doc.get(), "position");
    // Objects are indexed in document order: X is 0, Y is 1.
    EXPECT_EQ(json::asInt(json::itemAt(position, 1)), -3) << "second member of an object";
    EXPECT_EQ(json::itemAt(position, 2), nullptr);
    EXPECT_EQ(json::itemAt(json::member(doc.get(), "flag"), 0), nullptr);
}

TEST_F(JsonTest, ParseErrorsGiveNoDocumentAndTheOffset) {
    EXPECT_FALSE(json::parse(std::string("{\"a\": [1, 2,, 3]}"), "broken.json"));
    // Counted from 0, offset 12 is the second of the two commas.
    EXPECT_TRUE(logs.contains("broken.json: parse error at offset 12"));
    EXPECT_FALSE(json::parse(std::string(""), "empty.json"));
    EXPECT_TRUE(logs.contains("empty.json: empty document"));
    EXPECT_FALSE(json::parseFile("missing.json"));
    // A million open brackets must end in an error and not exhaust the stack, while 5000 balanced
    // levels still have to parse.
    std::string deep(1000000, '[');
    EXPECT_FALSE(json::parse(deep, "deep.json")) << "deep nesting fails cleanly";
    auto nested = json::parse(std::string(5000, '[') + std::string(5000, ']'));
    ASSERT_TRUE(nested);
    // The three leading bytes are the UTF-8 byte order mark, which is skipped.
    auto withMark = json::parse(std::string("\xEF\xBB\xBF{\"a\": 1}"));
    ASSERT_TRUE(withMark);
    EXPECT_EQ(json::getInt(withMark.get(), "A"), 1);
}

} // namespace
