// Where a photograph saved to the album lands, played through the shell: in a window, the
// desktop's pictures folder of the player's home, in a folder named after the game; headless
// and on the tour, <out>/album/; --album overrides both. Each run has a home of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "engine/base/ProcessReset.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/HeadlessView.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "main/CommandLine.h"
#include "main/Shell.h"
#include "support/SavedEnvironment.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"
#include "wj/utils/WJUtilsTimer.h"

namespace {

namespace fs = std::filesystem;

// A rose screen photographed into the album "Velmora", as the game's album button does,
// a fifth of a second after the start.
class PhotographApplication : public ve::Application {
public:
    bool didFinishLaunching() override {
        ve::Director* director = ve::Director::getInstance();
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::NoBorder);
        ve::Scene* scene = ve::Scene::create();
        scene->addChild(ve::ColorLayer::create(ve::Color4B(240, 150, 200, 255)));
        director->runWithScene(scene);
        WJUtilsTimer::delayExecute(0.2f, [this, scene](float) {
            WJUtils::captureScreen(scene, false);
            saved = WJUtils::saveLastScreenShotToSystemAlbum("Velmora", true, false);
        });
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}

    std::string saved;
};

class PicturesFolderGL : public vt::EngineTest {
protected:
    PicturesFolderGL() {
        vt::SavedEnvironment::set("XDG_CONFIG_HOME", nullptr);
        vt::SavedEnvironment::set("XDG_PICTURES_DIR", nullptr);
    }

    vt::SavedEnvironment environment{{"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}};
};

TEST_F(PicturesFolderGL, APhotographLandsInThePicturesFolderInAWindow) {
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    std::string error;
    if (!ve::HeadlessView::create(16, 16, &error))
        GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
    struct Case {
        std::string name;
        bool window;
        std::vector<std::string> extra; // further options
        std::string dirsLine;           // the home's user-dirs.dirs ("" none)
        std::string folder;             // where the photograph goes, from the case's folder
    };
    const std::vector<Case> cases = {
        {"window", true, {}, "", "home/Pictures/Velmora/"},
        {"window, user-dirs", true, {}, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "home/Bilder/Velmora/"},
        {"window, --album", true, {"--album", "chosen"}, "", "chosen/Velmora/"},
        {"window, tour", true, {"--tour"}, "", "out/album/Velmora/"},
        {"headless", false, {}, "", "out/album/Velmora/"},
        {"headless, --album", false, {"--album", "chosen"}, "", "chosen/Velmora/"},
    };
    int played = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        if (c.window && !display) continue;
        ve::resetProcessState(); // each run starts as a fresh process would
        const std::string base = temp.file("case" + std::to_string(i) + "/");
        const std::string home = base + "home";
        fs::create_directories(home);
        if (!c.dirsLine.empty())
            temp.write("case" + std::to_string(i) + "/home/.config/user-dirs.dirs", c.dirsLine + "\n");
        vt::SavedEnvironment::set("HOME", home.c_str());
        std::vector<std::string> args = {"--fixed-step", "--seconds",  "0.5",        "--size",     "682x384",
                                         "--out",        base + "out", "--data-dir", base + "data"};
        if (!c.window) args.push_back("--headless");
        for (const std::string& option : c.extra)
            args.push_back(option == "chosen" ? base + "chosen" : option);
        auto parsed = vm::parseCommandLine(args);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        PhotographApplication app;
        ASSERT_EQ(vm::runShell(parsed.options, &app), vm::kExitOk);
        if (c.window) {
            ASSERT_FALSE(logs.contains("no window")) << "the window could not be opened";
        }
        logs.clear();
        const std::string folder = base + c.folder;
        ASSERT_FALSE(app.saved.empty()) << "nothing was saved";
        EXPECT_EQ(app.saved.substr(0, folder.size()), folder);
        EXPECT_TRUE(std::regex_match(app.saved.substr(folder.size()), std::regex("Velmora[0-9]{14}\\.jpg")))
            << app.saved;
        EXPECT_TRUE(fs::is_regular_file(app.saved));
        EXPECT_GT(fs::file_size(app.saved), 1000u);
        ++played;
    }
    if (!display) GTEST_SKIP() << "window cases skipped: no display (run under xvfb-run to open a window)";
    EXPECT_EQ(played, static_cast<int>(cases.size()));
}

} // namespace
