// The game's stage (the pack, the store in a temporary folder, the manual clock, fingers
// through the director's input queue) with what the dressing and show scenes' tests add:
// the desktop host answering dialogs from its queue as it does headless, virtual audio,
// scene changes waited for through the loading transition, and taps on nodes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <typeinfo>

#include "engine/base/BackgroundWork.h"
#include "engine/host/DesktopHost.h"
#include "engine/io/KeyValueStore.h"
#include "model/ModelState.h"
#include "scenes/GameSceneStage.h"
#include "sound/Common.h"

namespace st {

class SceneStage : public gst::GameSceneStage {
protected:
    using Stage = gst::GameSceneStage;

    SceneStage() { setenv("VELMORA_AUDIO", "virtual", 1); }
    void SetUp() override {
        Stage::SetUp();
        if (!IsSkipped()) useDesktopHost();
    }
    // The scene leaves the stage while the host and the store are still there (the engine's
    // reset would take them first).
    ~SceneStage() override { clearStage(); }

    // A new run of the game: only the files on disk are kept.
    void restart() {
        clearStage();
        Stage::restart();
        useDesktopHost();
    }

    ve::DesktopHost* desktop() const { return ve::DesktopHost::getInstance(); }
    std::string stored(const std::string& key) const {
        return ve::KeyValueStore::getInstance()->getStringForKey(key, "<absent>");
    }
    static bool played(const std::string& key) { return Common::sound.hasConParam(key); }

    // The scene's root layer of type T when it runs with no transition left; null else.
    template <typename T> T* running() const {
        ve::Director* director = ve::Director::getInstance();
        if (director->getNextScene() || Loading::isInTransition()) return nullptr;
        ve::Scene* scene = director->getRunningScene();
        if (!scene || dynamic_cast<ve::FadeTransition*>(scene)) return nullptr;
        for (ve::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }
    // Plays frames until the scene of type T is in and its enter transition has finished
    // (yielding, so the preloader's workers get the processor); null when it does not come
    // within `seconds` of game time.
    template <typename T> T* waitFor(double seconds = 12) {
        const double end = driver.getTimeRun() + seconds;
        while (!running<T>()) {
            if (driver.getTimeRun() >= end) {
                ADD_FAILURE() << typeid(T).name() << " did not come; the log says:\n" << logText();
                return nullptr;
            }
            step();
            std::this_thread::yield();
        }
        step();
        return running<T>();
    }
    template <typename T> T* enter(int number, double seconds = 12) {
        Loading::gotoScene(number, nullptr);
        return waitFor<T>(seconds);
    }

    // Like the deterministic mode of the game, a frame waits for the worker threads, so a busy
    // machine cannot make the loading screen's game-time timeout fire before a preload ends.
    void step() {
        ve::BackgroundWork::waitUntilIdle(10.0);
        driver.step(ve::FrameDriver::FRAME_TIME);
    }
    void wait(double seconds) { advance(seconds); }

    void tap(const ve::Vec2& at) { Stage::tap(at.x, at.y); }
    void drag(const ve::Vec2& from, const ve::Vec2& to, int steps = 8) {
        Stage::drag(from.x, from.y, to.x, to.y, steps);
    }
    static ve::Vec2 centreOf(ve::Node* node) {
        return node->convertToWorldSpace(
            ve::Vec2(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f));
    }
    // A tap on the middle of a node, which must be on the screen.
    void tapNode(ve::Node* node) {
        ASSERT_NE(node, nullptr);
        ve::Vec2 at = centreOf(node);
        ASSERT_TRUE(at.x >= 0 && at.x < 1363 && at.y >= 0 && at.y < 768) << at.x << "," << at.y;
        tap(at);
    }

    std::string logText() const {
        std::string text;
        for (const vt::LogLine& line : logs.lines()) text += line.tag + ": " + line.text + "\n";
        return text;
    }

private:
    void useDesktopHost() {
        ve::HostChannel::select("desktop");
        desktop()->setOutputFolder(temp.file("out"));
    }
    void clearStage() {
        ve::Director::getInstance()->replaceScene(ve::Scene::create());
        frame();
    }
};

} // namespace st
