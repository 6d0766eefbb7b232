// The game's scenes played on the content pack: the pack on the search paths, the store in
// a temporary data folder, the desktop host answering dialogs from its queue (headless),
// virtual audio on the manual clock, scene changes through the loading transition, and
// fingers that go through the director's input queue like the mouse's do. restart() leaves
// only the files on disk, as the next run of the game finds them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/Common.h"
#include "engine/base/ProcessReset.h"
#include "engine/events/Touch.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostChannel.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Scene.h"
#include "model/ModelState.h"
#include "scenes/Loading.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace st {

class SceneStage : public vt::EngineTest {
protected:
    SceneStage() {
        setenv("VELMORA_AUDIO", "virtual", 1);
        start();
    }

    // The scene leaves the stage while the host and the store are still there (the engine's
    // reset would take them first).
    ~SceneStage() override {
        ve::Director::getInstance()->replaceScene(ve::Scene::create());
        driver.step(0.0f);
    }

    // A new run of the game: every process-wide record, cache and connection fresh, the
    // files on disk kept.
    void restart() {
        ve::Director::getInstance()->replaceScene(ve::Scene::create());
        driver.step(0.0f);
        ve::resetProcessState();
        start();
    }

    ve::DesktopHost* host() const { return ve::DesktopHost::getInstance(); }
    std::string stored(const std::string& key) const {
        return ve::KeyValueStore::getInstance()->getStringForKey(key, "<absent>");
    }
    static bool played(const std::string& key) { return Common::sound.hasConParam(key); }

    // The scene's root layer of type T that is running with no transition left; null else.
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
    // (yielding, so the preloader's workers get the processor); null when it does not
    // come within `seconds` of game time.
    template <typename T> T* waitFor(double seconds = 12) {
        const double end = driver.getTimeRun() + seconds;
        while (!running<T>()) {
            if (driver.getTimeRun() >= end) {
                ADD_FAILURE() << "the scene did not come; the log says:\n" << logText();
                return nullptr;
            }
            step();
            std::this_thread::yield();
        }
        step();
        T* scene = running<T>();
        if (!scene) {
            ve::Director* d = ve::Director::getInstance();
            std::string what = std::string("next ") + (d->getNextScene() ? "yes" : "no") + " transition " +
                               (Loading::isInTransition() ? "yes" : "no") + " running " +
                               (d->getRunningScene() ? typeid(*d->getRunningScene()).name() : "none");
            if (d->getRunningScene())
                for (ve::Node* c : d->getRunningScene()->getChildren()) what += std::string(" child ") + typeid(*c).name();
            ADD_FAILURE() << "the scene went at once: " << what << "; the log says:\n" << logText();
        }
        return scene;
    }
    template <typename T> T* enter(int number, double seconds = 12) {
        Loading::gotoScene(number, nullptr);
        return waitFor<T>(seconds);
    }

    void step() { driver.step(ve::FrameDriver::FRAME_TIME); }
    void wait(double seconds) { driver.advance(seconds); }

    // --- fingers ---
    void finger(ve::TouchPhase phase, const ve::Vec2& at) {
        ve::Director::getInstance()->queueTouches(phase, {ve::TouchInput{0, at.x, at.y}});
        step();
    }
    void tap(const ve::Vec2& at) {
        finger(ve::TouchPhase::Began, at);
        finger(ve::TouchPhase::Ended, at);
    }
    void drag(const ve::Vec2& from, const ve::Vec2& to, int steps = 8) {
        finger(ve::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) finger(ve::TouchPhase::Moved, from + (to - from) * (float(i) / steps));
        finger(ve::TouchPhase::Ended, to);
    }
    static ve::Vec2 centreOf(ve::Node* node) {
        return node->convertToWorldSpace(
            ve::Vec2(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f));
    }
    static bool onScreen(const ve::Vec2& at) { return at.x >= 0 && at.x < 1363 && at.y >= 0 && at.y < 768; }
    // A tap on the middle of a node, which must be on the screen.
    void tapNode(ve::Node* node) {
        ASSERT_NE(node, nullptr);
        ve::Vec2 at = centreOf(node);
        ASSERT_TRUE(onScreen(at)) << at.x << "," << at.y;
        tap(at);
    }

    std::string logText() const {
        std::string text;
        for (const vt::LogLine& line : logs.lines()) text += line.tag + ": " + line.text + "\n";
        return text;
    }

    ve::FrameDriver driver;

private:
    void start() {
        ve::FileUtils* files = ve::FileUtils::getInstance();
        files->setSearchPaths({VELMORA_CONTENT_DIR});
        files->setWritablePath(temp.path() + "data");
        ve::HostChannel::select("desktop");
        host()->setOutputFolder(temp.file("out"));
        ve::Director* director = ve::Director::getInstance();
        director->setFrameSize(1363, 768);
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::NoBorder);
        director->runWithScene(ve::Scene::create());
        // As the application does once it has launched: the banner and the other host
        // services need the bridge started.
        WJUtils::start("com.velmora.dream");
        driver.step(0.0f);
    }
};

} // namespace st
