// The contact sheet of a tour: every shot shrunk into a grid in order, numbered, made with the
// engine's image code; the tour's shots are numbered in the order they are taken.
#include <gtest/gtest.h>

#include <functional>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/AutoplayScript.h"
#include "main/ContactSheet.h"
#include "main/Tour.h"
#include "support/GLTestSupport.h"
#include "support/TestSupport.h"

namespace {

// Writes small test pictures to the temporary folder and reads single pixels back from the
// finished sheet. The alpha that a colour function returns is ignored: the pictures are stored
// opaque.
class ContactSheetTest : public vt::EngineTest {
protected:
    // A 120 × 80 picture whose pixels come from `color(x, y)`.
    std::string picture(const std::string& name, const std::function<ve::Color4B(int, int)>& color) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) {
                const ve::Color4B c = color(x, y);
                pixels.insert(pixels.end(), {c.r, c.g, c.b, 255});
            }
        ve::Image image;
        EXPECT_TRUE(image.initWithRawData(pixels.data(), 120, 80));
        const std::string path = temp.file(name);
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }

    // Four bytes per pixel, rows in the order they are stored, so y counts from the top. The cast
    // makes the offset a size_t calculation.
    static ve::Color4B at(const ve::Image& image, int x, int y) {
        const uint8_t* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
        return ve::Color4B(p[0], p[1], p[2], p[3]);
    }
};

TEST_F(ContactSheetTest, ShotsAreShrunkIntoAGridInTheirOrderAndNumbered) {
    // Plain colours show which shot landed in which cell. The stripes are one pixel wide, so a
    // shrink by 2 that merely picked one pixel per block would give black or white instead of
    // grey.
    const std::vector<std::string> shots = {
        picture("red.png", [](int, int) { return ve::Color4B(255, 0, 0, 255); }),
        picture(
            "stripes.png",
            [](int x, int) { return x % 2 ? ve::Color4B(255, 255, 255, 255) : ve::Color4B(0, 0, 0, 255); }),
        picture("blue.png", [](int, int) { return ve::Color4B(0, 0, 255, 255); }),
    };
    vm::ContactSheetLayout layout;
    layout.columns = 2;
    layout.shrink = 2;
    layout.gap = 4;
    std::string error;
    ASSERT_TRUE(vm::writeContactSheet(shots, temp.file("sheet.png"), error, layout)) << error;
    ve::Image sheet;
    ASSERT_TRUE(sheet.initWithImageFile(temp.file("sheet.png")));
    // Cells of 60 × 40 with 4 pixels around each: two columns, two rows.
    ASSERT_EQ(sheet.getWidth(), 4 + 2 * 64);
    // One gap on top, then each row adds a picture and the gap below it: 4 + 2 × (40 + 4) = 92.
    // Three shots in two columns need the second row.
    ASSERT_EQ(sheet.getHeight(), 4 + 2 * 44);
    const ve::Color4B background(38, 34, 46, 255);
    EXPECT_EQ(at(sheet, 2, 2), background);
    // Cells start at 4 and 68 across and at 4 and 48 down. The offset (50, 30) inside a cell keeps
    // clear of the number in its top left corner.
    EXPECT_EQ(at(sheet, 4 + 50, 4 + 30), ve::Color4B(255, 0, 0, 255));
    // Every 2 × 2 block of the stripes is half white: the shrunk picture is grey.
    EXPECT_TRUE(vt::colorNear(at(sheet, 68 + 50, 4 + 30), ve::Color4B(127, 127, 127, 255), 1));
    EXPECT_EQ(at(sheet, 4 + 50, 48 + 30), ve::Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(sheet, 68 + 30, 48 + 20), background) << "the fourth cell stays empty";
    // The numbers in the corners: white digits on black, "1" lit in its middle column, "2"
    // across its top row.
    EXPECT_EQ(at(sheet, 4 + 1, 4 + 1), ve::Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(sheet, 4 + 7, 4 + 4), ve::Color4B(255, 255, 255, 255));
    // The same spot is black in the "1" and white in the "2", which tells the two digits apart.
    EXPECT_EQ(at(sheet, 4 + 4, 4 + 4), ve::Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(sheet, 68 + 4, 4 + 4), ve::Color4B(255, 255, 255, 255));
}

TEST_F(ContactSheetTest, NothingToShowOrAPictureThatCannotBeReadIsAnError) {
    // A readable first shot makes sure that the failure in the second and third case comes from
    // the shot after it.
    const std::string red = picture("red.png", [](int, int) { return ve::Color4B(255, 0, 0, 255); });
    temp.write("broken.png", "not a picture");
    struct Case {
        std::vector<std::string> shots;
        std::string sheet, message;
    } cases[] = {
        {{}, "sheet.png", "no screenshot"},
        {{red, temp.file("missing.png")},
         "sheet.png",
         "cannot read the screenshot " + temp.file("missing.png")},
        {{red, temp.file("broken.png")}, "sheet.png", "cannot read the screenshot"},
        {{red}, "no/such/folder/sheet.png", "cannot write the contact sheet"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(vm::writeContactSheet(c.shots, temp.file(c.sheet), error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A failed run must leave no sheet behind, not even one with the shots that could be read.
    EXPECT_FALSE(ve::FileUtils::getInstance()->isFileExist(temp.file("sheet.png")));
}

TEST_F(ContactSheetTest, TourShotsAreNumberedInTheOrderTheyAreTaken) {
    ve::AutoplayScript script;
    ASSERT_TRUE(
        ve::parseAutoplayScript("shot splash\nwait 1\nshot welcome\ntap 1 1\nshot done.png\n", script).ok);
    // Rewrites the script's shot names in place. Only shots are counted, not waits or taps, and a
    // given extension is dropped: "done.png" as the third shot becomes "03-done".
    vm::numberTourShots(script);
    std::vector<std::string> names;
    for (const ve::AutoplayCommand& command : script.commands)
        if (command.op == ve::AutoplayOp::Shot) names.push_back(command.text);
    EXPECT_EQ(names, (std::vector<std::string>{"01-splash", "02-welcome", "03-done"}));
}

} // namespace
