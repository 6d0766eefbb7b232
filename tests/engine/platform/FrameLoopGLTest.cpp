// Screenshots of a headless frame: the file shows the frame the right way up, at the
// surface's size, opaque, every row of it (the frame is read a band of rows at a time); a
// shot that cannot be written leaves no file behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Image.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessView.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

namespace {

// A 400 × 200 design: red below, a blue square in the top-left corner.
class QuadrantApp : public ve::Application {
public:
    bool didFinishLaunching() override {
        ve::Director* director = ve::Director::getInstance();
        // The design has the same size as the surface that play() creates, so one design unit is
        // one pixel and edges fall exactly between pixels.
        director->setDesignResolutionSize(400, 200, ve::ResolutionPolicy::ExactFit);
        ve::Scene* scene = ve::Scene::create();
        scene->addChild(ve::ColorLayer::create(ve::Color4B(255, 0, 0, 255), 400, 200));
        // Half-transparent on purpose: blending must show up in the picture, while the saved alpha
        // must still be 255.
        ve::ColorLayer* corner = ve::ColorLayer::create(ve::Color4B(0, 0, 255, 128), 100, 50);
        // Design y counts upwards, so 150 to 200 is the top of the frame and becomes rows 0 to 49
        // of the picture.
        corner->setPosition(0, 150);
        scene->addChild(corner);
        director->runWithScene(scene);
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

// A 400 × 200 design where every row has its own colour.
class RowsApp : public ve::Application {
public:
    static ve::Color4B rowColor(int fromBottom) {
        // Red equals the row number, so no two of the 200 rows share a colour. Blue wraps around
        // at 256 and jumps by 37 from row to row: row 6 has 222 and row 7 has 3. A picture shifted
        // by a single row is therefore easy to tell apart.
        return ve::Color4B(uint8_t(fromBottom), uint8_t(255 - fromBottom), uint8_t(fromBottom * 37), 255);
    }
    bool didFinishLaunching() override {
        ve::Director* director = ve::Director::getInstance();
        director->setDesignResolutionSize(400, 200, ve::ResolutionPolicy::ExactFit);
        ve::Scene* scene = ve::Scene::create();
        for (int y = 0; y < 200; ++y) {
            ve::ColorLayer* row = ve::ColorLayer::create(rowColor(y), 400, 1);
            row->setPosition(0, float(y));
            scene->addChild(row);
        }
        director->runWithScene(scene);
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

class FrameLoopGLTest : public vt::EngineTest {
protected:
    // Runs the app headless at 400 × 200 with the script; false when there is no EGL.
    bool play(ve::Application& app, const std::string& text, int& code, std::vector<std::string>& shots,
              int& failed) {
        auto view = ve::HeadlessView::create(400, 200, &eglError);
        // The output arguments are left untouched here, so the caller must skip the test before
        // looking at them.
        if (!view) return false;
        ve::FrameLoopOptions options;
        // Waits in the script are counted in fixed frames and not in real time, so a run does not
        // depend on the speed of the machine.
        options.fixedStep = true;
        options.outDir = temp.path();
        // Declared after the view it draws to, so it is destroyed first.
        ve::FrameLoop loop(view.get(), options);
        ve::AutoplayScript script;
        EXPECT_TRUE(ve::parseAutoplayScript(text, script).ok);
        loop.setAutoplay(std::move(script));
        code = loop.run(app);
        // Copied out, because the loop is gone once this function returns.
        shots = loop.getShots();
        failed = loop.getFailedShotCount();
        return true;
    }
    std::string eglError;
};

TEST_F(FrameLoopGLTest, ShotIsTheFrameTheRightWayUp) {
    QuadrantApp app;
    // Neither value is a possible success, so a result that was not filled in cannot pass.
    int code = -1, failed = -1;
    std::vector<std::string> shots;
    // The short wait lets the queued scene start and draw before the picture is taken.
    if (!play(app, "wait 0.05\nshot frame\n", code, shots, failed))
        GTEST_SKIP() << "GL test skipped: no headless EGL surface (" << eglError << ")";
    ASSERT_EQ(code, 0);
    ASSERT_EQ(shots, std::vector<std::string>{temp.file("frame.png")});

    ve::Image* image = ve::Image::create();
    ASSERT_TRUE(image->initWithImageFile(temp.file("frame.png")));
    // The size must be right before the lambda below works out byte offsets with a fixed width of
    // 400.
    ASSERT_EQ(image->getWidth(), 400);
    ASSERT_EQ(image->getHeight(), 200);
    auto at = [image](int x, int y) {
        const uint8_t* p = image->getData() + (static_cast<size_t>(y) * 400 + x) * 4;
        return ve::Color4B(p[0], p[1], p[2], p[3]);
    };
    // Rows from the top: the half-transparent blue corner over red, then red. Opaque.
    EXPECT_EQ(at(10, 10), ve::Color4B(127, 0, 128, 255));
    // The last pixel inside the corner. Its alpha of 128 out of 255 leaves 127 of the red and adds
    // 128 of blue.
    EXPECT_EQ(at(99, 49), ve::Color4B(127, 0, 128, 255));
    // One column past the corner, and below it one row past it, so an edge that is off by one
    // pixel fails. A picture saved upside down would have plain red at the top.
    EXPECT_EQ(at(100, 10), ve::Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(10, 50), ve::Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(399, 199), ve::Color4B(255, 0, 0, 255));
}

TEST_F(FrameLoopGLTest, ShotHoldsEveryRowOfTheFrame) {
    RowsApp app;
    int code = -1, failed = -1;
    std::vector<std::string> shots;
    if (!play(app, "wait 0.05\nshot rows\n", code, shots, failed))
        GTEST_SKIP() << "GL test skipped: no headless EGL surface (" << eglError << ")";
    ASSERT_EQ(code, 0);
    ASSERT_EQ(shots, std::vector<std::string>{temp.file("rows.png")});
    EXPECT_EQ(failed, 0);

    ve::Image* image = ve::Image::create();
    ASSERT_TRUE(image->initWithImageFile(temp.file("rows.png")));
    ASSERT_EQ(image->getWidth(), 400);
    ASSERT_EQ(image->getHeight(), 200);
    int wrong = 0;
    // Picture rows count from the top and design rows from the bottom, so picture row 0 must hold
    // the colour of design row 199.
    for (int top = 0; top < 200; ++top)
        for (int x = 0; x < 400; ++x) {
            const uint8_t* p = image->getData() + (static_cast<size_t>(top) * 400 + x) * 4;
            // The counter moves only for a wrong pixel, and the first five are reported one by
            // one. A broken picture could otherwise print 80000 failures.
            if (ve::Color4B(p[0], p[1], p[2], p[3]) != RowsApp::rowColor(199 - top) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << top << " from the top";
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(FrameLoopGLTest, ShotThatCannotBeWrittenLeavesNoFile) {
    // A folder stands where the picture would go: the finished picture cannot take its name.
    std::filesystem::create_directory(temp.file("frame.png"));
    // Has to exist before play() so that it catches the message the loop logs.
    vt::LogCapture logs;
    QuadrantApp app;
    int code = -1, failed = -1;
    std::vector<std::string> shots;
    if (!play(app, "wait 0.05\nshot frame\n", code, shots, failed))
        GTEST_SKIP() << "GL test skipped: no headless EGL surface (" << eglError << ")";
    EXPECT_TRUE(shots.empty());
    // A failed shot is counted here and kept out of the list of shots, so the two together tell
    // what became of it.
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(logs.contains("could not be written"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        left.push_back(entry.path().filename().string());
    // Looks at the whole folder and not just the one name, so a partly written picture left under
    // another name would be noticed.
    EXPECT_EQ(left, std::vector<std::string>{"frame.png"});
    // The folder must still be a folder: the failed shot may not have replaced it.
    EXPECT_TRUE(std::filesystem::is_directory(temp.file("frame.png")));
}

} // namespace
