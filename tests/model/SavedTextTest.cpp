// The stored texts of looks and show scenes: the documented example written and read back,
// and stored texts that are short, damaged or too long.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/SavedText.h"
#include "support/TestSupport.h"

namespace {

using Thing = ShowSceneFreedomThingStruct;

// Sets the present flag as well, since a default record counts as absent and would not match one
// read from a text.
Thing thing(const std::string& picture, float tag, float x, float y, float scaleX, int z) {
    Thing t;
    t.picture = picture;
    t.tag = tag;
    t.present = true;
    t.x = x;
    t.y = y;
    t.scaleX = scaleX;
    t.zOrder = z;
    return t;
}

// Floats are compared exactly. That works because the test values survive the six decimals of the
// text: 512.5 exactly, and 0.85f because "0.850000" reads back as the same float.
void expectSame(const Thing& a, const Thing& b) {
    EXPECT_EQ(a.picture, b.picture);
    EXPECT_EQ(a.tag, b.tag);
    EXPECT_EQ(a.present, b.present);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.scaleX, b.scaleX);
    EXPECT_EQ(a.zOrder, b.zOrder);
}

const char* const kObjectText =
    "game/04_show/02_object/object/object003.png!2.000000!1!512.500000!300.000000!-1.000000!5!$";
// The same fields as an object, but with an empty picture in front and no "$" at the end, as this
// text holds a single record.
const char* const kPrinceText = "!1.000000!1!300.000000!200.000000!0.850000!4!";

class SavedTextTest : public vt::EngineTest {};

TEST_F(SavedTextTest, TheWorkedExampleBothWays) {
    const int look[15] = {0, 2, 1, 0, 3, 4, -1, 2, -1, -1, -1, 5, -1, 0, -1};
    const std::string lookText = "00!02!01!00!03!04!-1!02!-1!-1!-1!05!-1!00!-1!";
    EXPECT_EQ(SavedText::writeLook(look), lookText);
    int readBack[15] = {};
    ASSERT_TRUE(SavedText::readLook(lookText, readBack));
    EXPECT_EQ(std::vector<int>(readBack, readBack + 15), std::vector<int>(look, look + 15));

    // Four values are given and C++ fills the other six with false.
    bool flags[10] = {true, false, false, true};
    const std::string flagText = "01!00!00!01!00!00!00!00!00!00!";
    EXPECT_EQ(SavedText::writeDecorations(flags), flagText);
    // Each flag starts as the opposite of the expected one, so a flag the reader skipped would
    // show up.
    bool flagsBack[10] = {false, true, true, false, true, true, true, true, true, true};
    SavedText::readDecorations(flagText, flagsBack);
    EXPECT_EQ(std::vector<bool>(flagsBack, flagsBack + 10), std::vector<bool>(flags, flags + 10));

    Thing object = thing("game/04_show/02_object/object/object003.png", 2, 512.5f, 300, -1, 5);
    EXPECT_EQ(SavedText::writeObjects(&object, 1), kObjectText);
    Thing objects[20];
    EXPECT_EQ(SavedText::readObjects(kObjectText, objects), 1);
    expectSame(objects[0], object);
    // Places after the last record read keep their content, here the default of not present.
    EXPECT_FALSE(objects[1].present);

    Thing prince = thing("", 1, 300, 200, 0.85f, 4);
    EXPECT_EQ(SavedText::writeThing(prince), kPrinceText);
    Thing princeBack;
    ASSERT_TRUE(SavedText::readThing(kPrinceText, princeBack));
    expectSame(princeBack, prince);
}

TEST_F(SavedTextTest, AnUnreadableLookLeavesTheLookAsItWas) {
    // A look is read as a whole or not at all. In several of these texts the first five pieces are
    // good and the sixth is bad, yet none of the five may reach the array, so the reader has to
    // finish checking before it changes anything.
    const std::vector<std::string> texts = {
        "00!02!01!",                                              // too few
        "00!02!01!00!03!04!-1!02!-1!-1!-1!05!-1!00!",             // 14
        "00!02!01!00!03!xx!-1!02!-1!-1!-1!05!-1!00!-1!",          // not a number
        "00!02!01!00!03! 4!-1!02!-1!-1!-1!05!-1!00!-1!",          // spaces
        "00!02!01!00!03!99999999999!-1!02!-1!-1!-1!05!-1!00!-1!", // past an int
        "00!02!01!00!03!999!-1!02!-1!-1!-1!05!-1!00!-1!",         // no item number
        "00!02!01!00!03!-2!-1!02!-1!-1!-1!05!-1!00!-1!",
        "!!!!!!!!!!!!!!!!",
        "-",
    };
    for (const std::string& text : texts) {
        int look[15];
        for (int& v : look) v = 7;
        EXPECT_FALSE(SavedText::readLook(text, look)) << text;
        for (int v : look) EXPECT_EQ(v, 7) << text;
    }
    int look[15] = {3};
    // An empty text counts as success, unlike the damaged ones, so the result does not tell
    // whether a look was stored.
    EXPECT_TRUE(SavedText::readLook("", look)); // nothing stored: nothing changes
    EXPECT_EQ(look[0], 3);
    // Pieces after the fifteenth are not looked at.
    EXPECT_TRUE(SavedText::readLook("01!01!01!01!01!01!01!01!01!01!01!01!01!01!01!junk!", look));
    EXPECT_EQ(look[14], 1);
}

TEST_F(SavedTextTest, DecorationsReadAtMostTenFlagsAndSkipDamagedOnes) {
    bool flags[11] = {};
    flags[10] = false; // a guard past the ten
    SavedText::readDecorations("01!01!01!01!01!01!01!01!01!01!01!01!", flags);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(flags[i]) << i;
    EXPECT_FALSE(flags[10]);
    EXPECT_TRUE(logs.contains("the first 10 read"));

    // Flags are read one by one, in contrast to a look: the damaged second piece keeps its old
    // value and the third is still read.
    SavedText::readDecorations("00!zz!00!", flags);
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[1]); // unreadable: kept
    EXPECT_FALSE(flags[2]);
    EXPECT_TRUE(flags[3]); // not in the text: kept
}

TEST_F(SavedTextTest, ObjectRecordsThatCannotBeReadKeepTheirContent) {
    Thing before = thing("game/04_show/02_object/object/object001.png", 0, 1, 2, 1, 3);
    const std::vector<std::string> records = {
        "pic.png!2.000000!1!512.500000!300.000000!-1.000000!", // six fields
        "pic.png!2.000000!1!nan!300.000000!-1.000000!5!",      // not finite
        "pic.png!2.000000!1!inf!300.000000!-1.000000!5!",
        "pic.png!2.000000!1!1e39!300.000000!-1.000000!5!", // past a float
        "pic.png!two!1!512.5!300!-1!5!",
        "pic.png!2!1!512.5!300!-1!5.5!", // z-order must be whole
        "pic.png!2!yes!512.5!300!-1!5!",
        "",
    };
    for (const std::string& record : records) {
        Thing things[20];
        things[0] = before;
        // The result counts the records that could be read, not the places used. A damaged record
        // still takes up its place, so the good one behind it lands at index 1 and index 0 keeps
        // what it had.
        EXPECT_EQ(SavedText::readObjects(record + "$" + kObjectText, things), 1) << record;
        expectSame(things[0], before);
        EXPECT_EQ(things[1].picture, "game/04_show/02_object/object/object003.png") << record;
        Thing prince = before;
        // A single record follows the same rule, and here an empty text is a failure, where an
        // empty look was not.
        EXPECT_FALSE(SavedText::readThing(record, prince)) << record;
        expectSame(prince, before);
    }
}

TEST_F(SavedTextTest, AtMostTwentyObjectsAreReadOrWritten) {
    std::string text;
    for (int i = 0; i < 25; ++i) text += kObjectText;
    // One place more than the limit, as a guard against writing past the twentieth.
    Thing things[21];
    EXPECT_EQ(SavedText::readObjects(text, things), 20);
    EXPECT_TRUE(things[19].present);
    EXPECT_FALSE(things[20].present); // never written past the twentieth
    EXPECT_TRUE(logs.contains("25 records, the first 20 read"));
    // The count of 25 is larger than the array, so the writer must stop at 20 by itself. The
    // expected text is the length of one record, text.size() / 25, taken twenty times.
    EXPECT_EQ(SavedText::writeObjects(things, 25), text.substr(0, text.size() / 25 * 20));
}

} // namespace
