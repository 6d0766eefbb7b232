// `velmora --headless --fixed-step --seconds 1 --out DIR`: the demo script's screenshots
// are written, the size of the surface, showing the scene and the touches.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/HeadlessView.h"
#include "main/CommandLine.h"
#include "main/Shell.h"
#include "support/GLTestSupport.h"

namespace {

class ShellGL : public vt::EngineTest {};

ve::Color4B at(ve::Image* image, int x, int y) {
    const uint8_t* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    return ve::Color4B(p[0], p[1], p[2], p[3]);
}

TEST_F(ShellGL, HeadlessRunWritesTheDemoShots) {
    std::string error;
    if (!ve::HeadlessView::create(16, 16, &error))
        GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
    auto parsed = vm::parseCommandLine({"--headless", "--fixed-step", "--seconds", "1", "--out",
                                        temp.file("out"), "--data-dir", temp.file("data")});
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(vm::runShell(parsed.options), vm::kExitOk);
    ve::Image* before = ve::Image::create();
    ve::Image* after = ve::Image::create();
    ASSERT_TRUE(before->initWithImageFile(temp.file("out/demo.png")));
    ASSERT_TRUE(after->initWithImageFile(temp.file("out/demo-touched.png")));
    ASSERT_EQ(before->getWidth(), 1363);
    ASSERT_EQ(before->getHeight(), 768);
    // The gradient runs from pink at the top to lavender at the bottom.
    EXPECT_TRUE(vt::colorNear(at(before, 5, 2), ve::Color4B(255, 200, 225, 255), 3));
    EXPECT_TRUE(vt::colorNear(at(before, 5, 765), ve::Color4B(190, 170, 255, 255), 3));
    // The taps at design (500, 300) and (860, 300) left white marks (image rows from the top).
    for (int x : {500, 860}) {
        EXPECT_FALSE(vt::colorNear(at(before, x, 768 - 300), ve::Color4B(252, 252, 254, 255), 6)) << x;
        EXPECT_TRUE(vt::colorNear(at(after, x, 768 - 300), ve::Color4B(252, 252, 254, 255), 6)) << x;
    }
}

// A screenshot that cannot be saved (a folder holds its name) fails the run at its end.
TEST_F(ShellGL, AShotThatCannotBeWrittenFailsTheRun) {
    std::string error;
    if (!ve::HeadlessView::create(16, 16, &error))
        GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
    ASSERT_TRUE(ve::FileUtils::getInstance()->createDirectory(temp.file("out/demo.png")));
    auto parsed = vm::parseCommandLine({"--headless", "--fixed-step", "--seconds", "1", "--out",
                                        temp.file("out"), "--data-dir", temp.file("data")});
    ASSERT_TRUE(parsed.ok);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vm::runShell(parsed.options), vm::kExitFailed);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("1 screenshot(s) could not be written"), std::string::npos) << err;
    EXPECT_TRUE(ve::FileUtils::getInstance()->isFileExist(temp.file("out/demo-touched.png")));
}

// The same binary in a window (under xvfb-run when there is no desktop).
TEST_F(ShellGL, WindowRunPlaysTheScript) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "GL test skipped: no display (run under xvfb-run to open a window)";
    vt::keepGLDriverForLeakReports();
    const std::string script =
        temp.write("window.txt", "wait 0.1\ntap 500 300\nwait 0.1\nshot window\nquit\n");
    auto parsed = vm::parseCommandLine({"--fixed-step", "--size", "682x384", "--autoplay", script, "--out",
                                        temp.file("out"), "--data-dir", temp.file("data")});
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(vm::runShell(parsed.options), vm::kExitOk);
    ASSERT_FALSE(logs.contains("no window")) << "the window could not be opened";
    ve::Image* shot = ve::Image::create();
    ASSERT_TRUE(shot->initWithImageFile(temp.file("out/window.png")));
    EXPECT_EQ(shot->getWidth(), 682);
    EXPECT_EQ(shot->getHeight(), 384);
    // Half the design size: the tap at (500, 300) is at (250, 384 - 150) in the picture.
    EXPECT_TRUE(vt::colorNear(at(shot, 250, 384 - 150), ve::Color4B(252, 252, 254, 255), 8));
}

} // namespace
