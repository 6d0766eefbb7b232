// `velmora --headless --fixed-step --seconds 4 --out DIR` starts the game and leaves its
// screenshots; scripted shots and taps reach the surface and the scene, headless and in a
// window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sqlite3.h>

#include <cstdlib>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Director.h"
#include "engine/platform/HeadlessView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "main/CommandLine.h"
#include "main/Shell.h"
#include "support/GLTestSupport.h"
#include "support/MarkingApplication.h"

namespace {

class ShellGL : public vt::EngineTest {};

// Stores a mark when it leaves the stage, as the game's scenes store the player's work.
class StoringNode : public ve::Node {
public:
    static StoringNode* create() { return ve::created(new StoringNode(), true); }
    void onExit() override {
        ve::Node::onExit();
        ve::KeyValueStore::getInstance()->setIntegerForKey("leftTheStage", 1);
    }
};

// A game whose player closes the window a moment after it starts.
class ClosingApplication : public ve::Application {
public:
    bool didFinishLaunching() override {
        ve::Scene* scene = ve::Scene::create();
        scene->addChild(StoringNode::create());
        scene->scheduleOnce(
            [](float) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            },
            0.2f, "close");
        ve::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

// What another program finds in the store file.
int storedInteger(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        const std::string sql = "SELECT value FROM kv WHERE key = ?";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int(select, 0);
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

ve::Color4B at(ve::Image* image, int x, int y) {
    const uint8_t* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    return ve::Color4B(p[0], p[1], p[2], p[3]);
}

// The game's start: the splash (a black screen) and, once it is over, what follows it.
TEST_F(ShellGL, HeadlessRunStartsTheGameWithTheSplash) {
    std::string error;
    if (!ve::HeadlessView::create(16, 16, &error))
        GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
    auto parsed = vm::parseCommandLine({"--headless", "--fixed-step", "--seconds", "4", "--out",
                                        temp.file("out"), "--data-dir", temp.file("data")});
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(vm::runShell(parsed.options), vm::kExitOk);
    ve::Image* splash = ve::Image::create();
    ASSERT_TRUE(splash->initWithImageFile(temp.file("out/splash.png")));
    ASSERT_EQ(splash->getWidth(), 1363);
    ASSERT_EQ(splash->getHeight(), 768);
    for (int x : {0, 681, 1362})
        for (int y : {0, 384, 767}) EXPECT_EQ(at(splash, x, y), ve::Color4B(0, 0, 0, 255)) << x << "," << y;
    ve::Image* start = ve::Image::create();
    ASSERT_TRUE(start->initWithImageFile(temp.file("out/start.png")));
    EXPECT_EQ(start->getWidth(), 1363);
    EXPECT_TRUE(logs.contains("didFinishLaunching: -- APP TARGET Google --"));
}

// What the shell does with a script's shots and taps: pictures of the surface's size, taps
// at their design points (image rows counted from the top).
TEST_F(ShellGL, HeadlessRunWritesShotsAndDeliversTaps) {
    std::string error;
    if (!ve::HeadlessView::create(16, 16, &error))
        GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
    const std::string script =
        temp.write("taps.txt", "wait 0.25\nshot before\ntap 500 300\ntap 860 300\nwait 0.25\nshot after\n");
    auto parsed = vm::parseCommandLine({"--headless", "--fixed-step", "--seconds", "1", "--autoplay", script,
                                        "--out", temp.file("out"), "--data-dir", temp.file("data")});
    ASSERT_TRUE(parsed.ok);
    vt::MarkingApplication app;
    ASSERT_EQ(vm::runShell(parsed.options, &app), vm::kExitOk);
    ve::Image* before = ve::Image::create();
    ve::Image* after = ve::Image::create();
    ASSERT_TRUE(before->initWithImageFile(temp.file("out/before.png")));
    ASSERT_TRUE(after->initWithImageFile(temp.file("out/after.png")));
    ASSERT_EQ(before->getWidth(), 1363);
    ASSERT_EQ(before->getHeight(), 768);
    EXPECT_TRUE(vt::colorNear(at(before, 5, 2), vt::MarkingApplication::kTop, 3));
    EXPECT_TRUE(vt::colorNear(at(before, 5, 765), vt::MarkingApplication::kBottom, 3));
    for (int x : {500, 860}) {
        EXPECT_FALSE(vt::colorNear(at(before, x, 768 - 300), vt::MarkingApplication::kMark, 6)) << x;
        EXPECT_TRUE(vt::colorNear(at(after, x, 768 - 300), vt::MarkingApplication::kMark, 6)) << x;
    }
    EXPECT_EQ(app.getTouchCount(), 2);
}

// A screenshot that cannot be saved (a folder holds its name) fails the run at its end.
TEST_F(ShellGL, AShotThatCannotBeWrittenFailsTheRun) {
    std::string error;
    if (!ve::HeadlessView::create(16, 16, &error))
        GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
    ASSERT_TRUE(ve::FileUtils::getInstance()->createDirectory(temp.file("out/blocked.png")));
    const std::string script = temp.write("shots.txt", "wait 0.1\nshot blocked\nwait 0.1\nshot fine\n");
    auto parsed = vm::parseCommandLine({"--headless", "--fixed-step", "--autoplay", script, "--out",
                                        temp.file("out"), "--data-dir", temp.file("data")});
    ASSERT_TRUE(parsed.ok);
    vt::MarkingApplication app;
    testing::internal::CaptureStderr();
    EXPECT_EQ(vm::runShell(parsed.options, &app), vm::kExitFailed);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("1 screenshot(s) could not be written"), std::string::npos) << err;
    EXPECT_TRUE(ve::FileUtils::getInstance()->isFileExist(temp.file("out/fine.png")));
}

// The same binary in a window (under xvfb-run when there is no desktop).
TEST_F(ShellGL, WindowRunPlaysTheScript) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "GL test skipped: no display (run under xvfb-run to open a window)";
    const std::string script =
        temp.write("window.txt", "wait 0.1\ntap 500 300\nwait 0.1\nshot window\nquit\n");
    auto parsed = vm::parseCommandLine({"--fixed-step", "--size", "682x384", "--autoplay", script, "--out",
                                        temp.file("out"), "--data-dir", temp.file("data")});
    ASSERT_TRUE(parsed.ok);
    vt::MarkingApplication app;
    ASSERT_EQ(vm::runShell(parsed.options, &app), vm::kExitOk);
    ASSERT_FALSE(logs.contains("no window")) << "the window could not be opened";
    ve::Image* shot = ve::Image::create();
    ASSERT_TRUE(shot->initWithImageFile(temp.file("out/window.png")));
    EXPECT_EQ(shot->getWidth(), 682);
    EXPECT_EQ(shot->getHeight(), 384);
    // Half the design size: the tap at (500, 300) is at (250, 384 - 150) in the picture.
    EXPECT_TRUE(vt::colorNear(at(shot, 250, 384 - 150), vt::MarkingApplication::kMark, 8));
}

// Closing the window ends the game: its scenes leave the stage, and what they stored is in the
// store's file when the run is over.
TEST_F(ShellGL, ClosingTheWindowEndsTheGameWithTheStoreWritten) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "GL test skipped: no display (run under xvfb-run to open a window)";
    auto parsed = vm::parseCommandLine({"--fixed-step", "--size", "682x384", "--seconds", "30", "--out",
                                        temp.file("out"), "--data-dir", temp.file("data")});
    ASSERT_TRUE(parsed.ok);
    ClosingApplication app;
    ASSERT_EQ(vm::runShell(parsed.options, &app), vm::kExitOk);
    ASSERT_FALSE(logs.contains("no window")) << "the window could not be opened";
    EXPECT_TRUE(ve::Director::getInstance()->isEnded());
    EXPECT_EQ(storedInteger(temp.file("data/") + ve::KeyValueStore::fileName(), "leftTheStage"), 1);
}

} // namespace
