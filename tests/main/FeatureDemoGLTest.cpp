// `velmora --demo NAME`, headless: each demo plays its script and leaves screenshots that
// show the facility at work. The pictures stay in <build>/demo-shots/ for a look.
#include <gtest/gtest.h>

#include "engine/io/Image.h"
#include "engine/platform/HeadlessView.h"
#include "main/CommandLine.h"
#include "main/FeatureDemos.h"
#include "main/Shell.h"
#include "support/GLTestSupport.h"

namespace {

// Each test runs a whole demo through the command line parser and the shell, then judges the
// screenshots it left by single pixels or by counts of pixels.
class FeatureDemoGL : public vt::EngineTest {
protected:
    void SetUp() override {
        std::string error;
        // Creating a tiny view is only a probe: on a machine without headless EGL the tests are
        // skipped instead of failing.
        if (!ve::HeadlessView::create(16, 16, &error))
            GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
    }
    // Plays the demo's own script (or the given one) and returns true when it ran.
    bool play(const std::string& demo, const std::string& script = "") {
        // The data folder is a temporary one, so nothing a demo saves reaches another test. No
        // size is given, so the default of 1363 × 768 applies, which the pixel look-ups below rely
        // on.
        std::vector<std::string> args = {
            "--headless", "--fixed-step", "--seconds", "20",         "--demo",
            demo,         "--out",        out,         "--data-dir", temp.file("data")};
        if (!script.empty()) {
            args.push_back("--autoplay");
            args.push_back(temp.write(demo + ".txt", script));
        }
        auto parsed = vm::parseCommandLine(args);
        return parsed.ok && vm::runShell(parsed.options) == vm::kExitOk;
    }
    ve::Image* shot(const std::string& name) {
        ve::Image* image = ve::Image::create();
        EXPECT_TRUE(image->initWithImageFile(out + name + ".png")) << name;
        EXPECT_EQ(image->getWidth(), 1363);
        return image;
    }
    // A pixel at design coordinates (origin bottom left).
    static ve::Color4B at(ve::Image* image, int x, int y) {
        // shot() only records a failed load and carries on, so this check keeps the look-up from
        // reading outside a missing or differently sized picture.
        if (image->getWidth() != 1363) return ve::Color4B();
        // Rows are stored from the top, so y is flipped: y = 0 reads row 767, the lowest.
        const uint8_t* p = image->getData() + (size_t(767 - y) * image->getWidth() + x) * 4;
        return ve::Color4B(p[0], p[1], p[2], p[3]);
    }

    // The slash at the end is needed because shot() appends the file name directly. All demos
    // share this folder, so their shot names must differ.
    std::string out = std::string(VELMORA_BUILD_DIR) + "/demo-shots/";
};

TEST_F(FeatureDemoGL, ShadersDrawEachProgramAndTheRecolouringFollowsATap) {
    ASSERT_TRUE(play("shaders"));
    ve::Image* before = shot("shaders");
    ve::Image* after = shot("shaders-tapped");
    // The recoloured cell is blue, then red after the tap.
    ve::Color4B blue = at(before, 1151, 330), red = at(after, 1151, 330);
    EXPECT_GT(blue.b, blue.r + 60) << vt::describe(blue);
    EXPECT_GT(red.r, red.b + 60) << vt::describe(red);
    // The grey cell is grey; the reverse-subtracted picture is the complement of the plain one.
    ve::Color4B grey = at(before, 821, 125);
    EXPECT_NEAR(grey.r, grey.g, 2);
    EXPECT_NEAR(grey.g, grey.b, 2);
    ve::Color4B plain = at(before, 531, 125), complement = at(before, 1151, 125);
    // The two reds should add up to 255, give or take 30: a plain red of 200 accepts a complement
    // from 25 to 85.
    EXPECT_NEAR(int(plain.r) + complement.r, 255, 30) << vt::describe(plain) << vt::describe(complement);
}

TEST_F(FeatureDemoGL, CanvasStrokesReachThePictureAndUndoTakesTheLastAway) {
    ASSERT_TRUE(play("canvas"));
    ve::Image* painted = shot("canvas");
    ve::Image* undone = shot("canvas-undone");
    EXPECT_TRUE(vt::colorNear(at(painted, 400, 610), ve::Color4B(220, 40, 120, 255), 12))
        << "the first stroke: " << vt::describe(at(painted, 400, 610));
    EXPECT_TRUE(vt::colorNear(at(painted, 375, 370), ve::Color4B(40, 110, 230, 255), 12))
        << "the blue stroke: " << vt::describe(at(painted, 375, 370));
    // This spot is covered by the last stroke alone, so it must turn white after the undo, while
    // the first stroke's spot keeps its colour.
    ve::Color4B last = at(painted, 870, 380);
    EXPECT_LT(last.g, 100) << "the two-picture stroke: " << vt::describe(last);
    EXPECT_TRUE(vt::colorNear(at(undone, 870, 380), ve::Color4B(255, 255, 255, 255), 3)) << "undone";
    EXPECT_TRUE(vt::colorNear(at(undone, 400, 610), ve::Color4B(220, 40, 120, 255), 12)) << "the rest stays";
}

TEST_F(FeatureDemoGL, PhysicsBodiesFallOntoTheShapesOfTheFile) {
    ASSERT_TRUE(play("physics"));
    ve::Image* start = shot("physics-start");
    ve::Image* later = shot("physics");
    EXPECT_NE(at(start, 1000, 60), ve::Color4B(30, 26, 48, 255)) << "the ground is drawn";
    // The bodies move: the two pictures differ above the ground.
    int changed = 0;
    // Every fourth pixel both ways gives 150 × 341 = 51150 samples, of which more than 200 must
    // differ.
    for (int y = 100; y < 700; y += 4)
        for (int x = 0; x < 1363; x += 4) changed += !(at(start, x, y) == at(later, x, y));
    EXPECT_GT(changed, 200);
    int glowing = 0;
    for (int y = 100; y < 700; y += 2)
        for (int x = 0; x < 1363; x += 2) {
            ve::Color4B c = at(later, x, y);
            // Counts warm pixels: red has to be above 80 and lead blue by more than 40.
            glowing += c.r > c.b + 40 && c.r > 80;
        }
    EXPECT_GT(glowing, 50) << "the particle trails";
    int lettering = 0;
    // Every pixel of this narrow strip is read, since thin letter strokes could slip through a
    // coarser grid.
    for (int y = 676; y < 704; ++y)
        for (int x = 40; x < 320; ++x) {
            ve::Color4B c = at(later, x, y);
            lettering += c.r > 150 && c.g > 150 && c.b > 150;
        }
    EXPECT_GT(lettering, 30) << "the debug draw's line of counts";
}

TEST_F(FeatureDemoGL, SurveyDialogTakesAnAgeAndSendsIt) {
    ASSERT_TRUE(play("survey"));
    ve::Image* age = shot("survey-age");
    // These two calls check only that the pictures exist and have the full width.
    shot("survey");
    shot("survey-answered");
    ve::Color4B dialog = at(age, 681, 480);
    EXPECT_GT(dialog.r, 200) << "the pink pad: " << vt::describe(dialog);
    // The answer is seen through the log, where the typed digits must arrive joined as one number.
    EXPECT_TRUE(logs.contains("\"age,23\"")) << "typed 2 and 3, then OK";
}

TEST_F(FeatureDemoGL, AnAutoplayScriptDrivesADemo) {
    // The given script replaces the demo's own. The drag runs level from x 100 to 900, so (500,
    // 400) is the middle of the stroke.
    ASSERT_TRUE(play("canvas", "wait 0.1\ndrag 100 400 900 400 0.3\nwait 0.1\nshot scripted\n"));
    EXPECT_TRUE(vt::colorNear(at(shot("scripted"), 500, 400), ve::Color4B(220, 40, 120, 255), 12));
}

// Needs no GL and no fixture, as only names and options are checked. Each known demo must also
// bring a script of its own, because play() may be called without one.
TEST(FeatureDemoOptions, TheDemoOptionTakesOnlyKnownNames) {
    for (const std::string& name : vm::featureDemoNames()) {
        auto parsed = vm::parseCommandLine({"--demo", name});
        ASSERT_TRUE(parsed.ok) << name;
        EXPECT_EQ(parsed.options.demo, name);
        EXPECT_FALSE(vm::featureDemoScript(name).empty());
    }
    EXPECT_FALSE(vm::parseCommandLine({"--demo", "fireworks"}).ok);
    EXPECT_FALSE(vm::parseCommandLine({"--demo"}).ok);
    EXPECT_NE(vm::usageText().find("--demo"), std::string::npos);
}

} // namespace
