// The XML table reader and its value conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "config/XmlTable.h"
#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace {

// SetUp points the shared FileUtils at the config fixtures, so parse("table.xml") finds its file
// there, while parseText feeds inline text and needs no file. The logs member used below is
// inherited.
class XmlTableTest : public vt::EngineTest {
protected:
    void SetUp() override { ve::FileUtils::getInstance()->setResourceRoot(vt::fixturePath("config/")); }

    // The length passed is strlen, so the terminating zero is not part of the text and "" arrives
    // as a length of 0.
    static bool parseText(XmlTable& table, const char* text) {
        return table.parseText(text, std::strlen(text));
    }
};

TEST_F(XmlTableTest, ReadsEveryRowOfTheTableOnceInKeyOrder) {
    XmlTable table;
    ASSERT_TRUE(table.parse("table.xml"));
    // Comparing the whole list of keys checks order, duplicates and extra rows in one step; the
    // row count is then checked on its own.
    std::vector<std::string> keys;
    for (const auto& row : table.queryAttributes()) keys.push_back(row.first);
    // The duplicate "b:second" and the row without attributes are not rows; "z:other-first"
    // is keyed by its first attribute whatever its name.
    EXPECT_EQ(keys, (std::vector<std::string>{"a:first", "b:second", "c:spaced", "z:other-first"}));
    EXPECT_EQ(table.getRowCount(), 4);
    EXPECT_EQ(table.queryAttribute("b:second")->convertToString("Text"), "two");
    EXPECT_EQ(table.queryAttribute("a:first")->convertToString("Text"), "one & only");
    // Spaces at the ends and inside a value are kept, not trimmed or collapsed.
    EXPECT_EQ(table.queryAttribute("c:spaced")->convertToString("Text"), "  two  spaces  ");
    EXPECT_EQ(table.queryAttribute("z:other-first")->convertToString("Key"), "not the key");
    // An unknown key gives a null pointer, not an empty row, so callers have to test the result
    // before using it. The next check shows that keys are case sensitive: "a:first" exists,
    // "A:first" does not.
    EXPECT_EQ(table.queryAttribute("outside"), nullptr);
    EXPECT_EQ(table.queryAttribute("A:first"), nullptr);
    EXPECT_TRUE(logs.contains("has no attributes"));
}

TEST_F(XmlTableTest, ConversionsFollowTheLeadingNumberRules) {
    XmlTable table;
    // The line breaks in this raw string fall between attributes, where XML treats them as plain
    // white space. A line break inside a value has to be written as the character reference used
    // in Lines, because a parser may turn a literal one into a space.
    ASSERT_TRUE(parseText(table, R"(<XML_TABLE><R Key="k" Empty="" Seven="7" TwelveAb="12ab" Letters="ab"
        Half="0.5" Exp="1e3x" Minus="-7" One="1" Zero="0" True="true" Upper="TRUE" Cap="True" Yes="yes"
        Huge="99999999999" Space=" 42" Big="1e400" Lines="a&#10;b"/></XML_TABLE>)"));
    const XmlTableAttributes* row = table.queryAttribute("k");
    ASSERT_NE(row, nullptr);

    struct IntCase {
        const char* name;
        int value;
    };
    // Reading stops at the first character that cannot continue an integer: "12ab" gives 12 and
    // "0.5" gives 0. Leading space is skipped, and 99999999999 is held at the int maximum,
    // 2147483647. A missing attribute gives 0 as well, so the result alone cannot tell "absent"
    // from "zero".
    for (const IntCase& c : std::vector<IntCase>{{"Empty", 0},
                                                 {"Seven", 7},
                                                 {"TwelveAb", 12},
                                                 {"Letters", 0},
                                                 {"Minus", -7},
                                                 {"Missing", 0},
                                                 {"Huge", 2147483647},
                                                 {"Space", 42},
                                                 {"Half", 0}})
        EXPECT_EQ(row->convertToInt(c.name), c.value) << c.name;

    struct FloatCase {
        const char* name;
        float value;
    };
    // The exponent counts as part of the number, so "1e3x" gives 1000 and the trailing x is
    // ignored.
    for (const FloatCase& c : std::vector<FloatCase>{{"Empty", 0.0f},
                                                     {"Half", 0.5f},
                                                     {"Exp", 1000.0f},
                                                     {"Letters", 0.0f},
                                                     {"Missing", 0.0f},
                                                     {"Seven", 7.0f}})
        EXPECT_FLOAT_EQ(row->convertToFloat(c.name), c.value) << c.name;
    // 1e400 lies far above the float range of about 3.4e38 and becomes infinity, unlike the int
    // conversion, which stops at its maximum.
    EXPECT_TRUE(std::isinf(row->convertToFloat("Big")));

    struct BoolCase {
        const char* name;
        bool value;
    };
    // A value is true when it is the lowercase word "true" or a non-zero number such as "7"; other
    // spellings and words are false, as are empty and missing values.
    for (const BoolCase& c : std::vector<BoolCase>{{"One", true},
                                                   {"True", true},
                                                   {"Seven", true},
                                                   {"Upper", false},
                                                   {"Cap", false},
                                                   {"Yes", false},
                                                   {"Zero", false},
                                                   {"Empty", false},
                                                   {"Missing", false}})
        EXPECT_EQ(row->convertToBool(c.name), c.value) << c.name;
    EXPECT_EQ(row->convertToString("Missing"), "");
    EXPECT_EQ(row->convertToString("Lines"), "a\nb");
}

TEST_F(XmlTableTest, BadInputGivesAnEmptyTable) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The truncated text holds one complete row before it breaks off, so it shows that rows read
    // before an error are not kept. The nested case shows that XML_TABLE has to be the root
    // element.
    const std::vector<Case> cases = {
        {"no table element", "<OTHER><R Key=\"k\"/></OTHER>"},
        {"truncated", "<XML_TABLE><R Key=\"k\"/><R Key="},
        {"not XML", "just some words"},
        {"nested table only", "<ROOT><XML_TABLE><R Key=\"k\"/></XML_TABLE></ROOT>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // A new table for each case keeps one case's result from affecting the next.
        XmlTable table;
        EXPECT_FALSE(parseText(table, c.text)) << c.name;
        EXPECT_EQ(table.getRowCount(), 0) << c.name;
        EXPECT_TRUE(table.queryAttributes().empty()) << c.name;
    }
    XmlTable missing;
    EXPECT_FALSE(missing.parse("configXml/NoSuchTable.xml"));
    EXPECT_EQ(missing.queryAttribute("k"), nullptr);
}

// The row count is 0 here as it is for bad input, so the return value is what tells a valid table
// without rows from a failed read.
TEST_F(XmlTableTest, AnEmptyTableIsReadWithoutRows) {
    XmlTable table;
    EXPECT_TRUE(parseText(table, "<XML_TABLE/>"));
    EXPECT_EQ(table.getRowCount(), 0);
}

} // namespace
