// The three ways a player ends the game in a window (under xvfb-run when there is no desktop)
// end it the same way: closing the window, Ctrl+Q and leaving through the game's leave dialog
// each stop the run at once with exit code 0, the store on disk and the music stopped.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sqlite3.h>

#include <cstdlib>
#include <functional>

#include "engine/audio/AudioEngine.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "main/CommandLine.h"
#include "main/Shell.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"
#include "wj/utils/WJUtilsTimer.h"

namespace {

// Plays music and keeps a value in the store without flushing it, then, a fifth of a second
// in, does what the player would do to leave; it counts its frames.
class LeavingApplication : public ve::Application {
public:
    explicit LeavingApplication(std::function<void()> leave) : m_leave(std::move(leave)) {}

    bool didFinishLaunching() override {
        ve::Director* director = ve::Director::getInstance();
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::NoBorder);
        ve::Scene* scene = ve::Scene::create();
        scene->addChild(ve::ColorLayer::create(ve::Color4B(190, 170, 255, 255)));
        director->runWithScene(scene);
        music = ve::AudioEngine::play("sound/BGM04.mp3", true);
        ve::KeyValueStore::getInstance()->setStringForKey("leftBy", "unsaved so far");
        director->getScheduler()->scheduleUpdate(this, 0, [this](float) { ++frames; });
        WJUtilsTimer::delayExecute(0.2f, [this](float) {
            ve::KeyValueStore::getInstance()->setStringForKey("leftBy", "the player");
            m_leave();
        });
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}

    int music = ve::AudioEngine::kInvalidId;
    int frames = 0;

private:
    std::function<void()> m_leave;
};

// What another connection finds on disk under the key: only what was committed.
std::string storedOnDisk(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value = "(nothing)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?", -1, &select, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(select) == SQLITE_ROW)
                value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

void pushEvent(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class QuittingGL : public vt::EngineTest {};

TEST_F(QuittingGL, WindowCloseCtrlQAndTheLeaveDialogEndTheGameAlike) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "GL test skipped: no display (run under xvfb-run to open a window)";
    struct Case {
        const char* name;
        std::function<void()> leave;
        const char* script;
        const char* logged; // what shows it was this way that ended the run
    };
    const Case cases[] = {
        {"the window closed",
         [] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             pushEvent(quit);
         },
         "wait 100\n", "Shell: the window was closed"},
        {"Ctrl+Q",
         [] {
             SDL_Event key{};
             key.type = SDL_KEYDOWN;
             key.key.keysym.sym = SDLK_q;
             key.key.keysym.mod = KMOD_LCTRL;
             pushEvent(key);
         },
         "wait 100\n", "Shell: Ctrl+Q: the player quits"},
        // The game's request to leave: the desktop asks "Leave the game?", the script answers
        // "Leave" for the player.
        {"the leave dialog", [] { WJUtils::callaction_void(16, ""); }, "answer 1\nwait 100\n",
         "desktop: leave the game? leave"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ve::resetProcessState();
        const std::string base = temp.file("case" + std::to_string(i) + "/");
        const std::string script = temp.write("case" + std::to_string(i) + "/script.txt", c.script);
        auto parsed =
            vm::parseCommandLine({"--fixed-step", "--size", "682x384", "--seconds", "30", "--autoplay",
                                  script, "--out", base + "out", "--data-dir", base + "data"});
        ASSERT_TRUE(parsed.ok) << parsed.error;
        LeavingApplication app(c.leave);
        EXPECT_EQ(vm::runShell(parsed.options, &app), vm::kExitOk);
        ASSERT_FALSE(logs.contains("no window")) << "the window could not be opened";
        EXPECT_TRUE(logs.contains(c.logged));
        EXPECT_FALSE(logs.contains("message box failed"));
        logs.clear();
        // A fifth of a second is 12 frames; the run ends within a few more, not at 30 s.
        EXPECT_GE(app.frames, 12);
        EXPECT_LT(app.frames, 30);
        EXPECT_NE(app.music, ve::AudioEngine::kInvalidId);
        EXPECT_EQ(ve::AudioEngine::getState(app.music), ve::AudioEngine::StateUnknown) << "the music goes on";
        EXPECT_EQ(storedOnDisk(base + "data/" + ve::KeyValueStore::fileName(), "leftBy"), "the player");
    }
}

} // namespace
