// Shared set-up of the scene-flow tests: stand-in scenes registered under numbers of their
// own (or in scene 1's place, given back afterwards), file utilities that hold chosen
// pictures back until the test lets them through, and a running scene on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Scene.h"
#include "scenes/Loading.h"
#include "scenes/PLoader.h"
#include "engine/scheduler/Scheduler.h"
#include "support/TestSupport.h"
#include "ui/KZToolbar.h"
#include "wj/layout/LayoutTestSupport.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/layout/WJLayerJsonPreload.h"

namespace vts {

// Reads of the held files wait (on whichever thread reads them) until they are let through:
// a picture that takes as long to load as the test wants.
class GatedFiles : public ve::FileUtils {
public:
    void hold(const std::string& suffix) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held.insert(suffix);
    }
    void letThrough(const std::string& suffix) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held.erase(suffix);
        }
        m_changed.notify_all();
    }
    void letAllThrough() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held.clear();
        }
        m_changed.notify_all();
    }
    ve::Data getDataFromFile(const std::string& name) const override {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_waiting[name];
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !isHeld(name); });
        if (--m_waiting[name] == 0) m_waiting.erase(name);
        lock.unlock();
        return ve::FileUtils::getDataFromFile(name);
    }
    // The file a reader is held back on, or "".
    std::string heldReader() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return heldName();
    }
    // Lets the file a reader is held back on through; its name, or "" when nobody waits.
    std::string letTheWaitingOneThrough() {
        std::unique_lock<std::mutex> lock(m_mutex);
        const std::string name = heldName();
        if (name.empty()) return "";
        for (auto it = m_held.begin(); it != m_held.end();) {
            const std::string& suffix = *it;
            bool matches = name.size() >= suffix.size() &&
                           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
            it = matches ? m_held.erase(it) : std::next(it);
        }
        lock.unlock();
        m_changed.notify_all();
        return name;
    }

private:
    std::string heldName() const {
        for (const auto& entry : m_waiting)
            if (isHeld(entry.first)) return entry.first;
        return "";
    }
    bool isHeld(const std::string& name) const {
        for (const std::string& suffix : m_held)
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        return false;
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::set<std::string> m_held;
    mutable std::map<std::string, int> m_waiting; // readers held back, by file
};

class SceneTest : public vt::EngineTest {
protected:
    // Numbers no game scene uses.
    static constexpr int kStandIn = 41;
    static constexpr int kOtherStandIn = 42;

    SceneTest() {
        ve::FileUtils::getInstance()->addSearchPath(vt::fixturePath("scenes"));
        ve::FileUtils::getInstance()->addSearchPath(temp.path());
        ve::FileUtils::getInstance()->createDirectory(temp.file("stand"));
        vtl::writePicture(temp.file("stand/slow1.png"), 4, 4, 200, 0, 0);
        vtl::writePicture(temp.file("stand/slow2.png"), 4, 4, 0, 200, 0);
        ve::FileUtils::setDelegate(&files);
        ve::Director* director = ve::Director::getInstance();
        director->setFrameSize(1363, 768);
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::NoBorder);
        director->runWithScene(ve::Scene::create());
        // Each switch of the back key, seen at the end of the frame's timers (so up to a frame
        // late).
        director->getScheduler()->schedule(
            [this](float) {
                if (KZToolbar::s_backKeyEnabled == m_backKeyOn) return;
                m_backKeyOn = KZToolbar::s_backKeyEnabled;
                backKey.emplace_back(m_backKeyOn, clock.nowMs());
            },
            this, 0.0f, ve::Scheduler::REPEAT_FOREVER, 0.0f, false, "watchBackKey");
        driver.step(1 / 60.0f);
    }

    ~SceneTest() override {
        ve::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
        files.letAllThrough();
        for (int number : m_registered) PLoader::removeLoader(number);
        for (auto& saved : m_saved)
            PLoader::registerLoader(saved.first, saved.second.getCreateSceneSelector(),
                                    saved.second.getAsyncLoadSceneSelector());
        ve::FileUtils::setDelegate(nullptr);
    }

    // A scene built from `layout` (null when it cannot be read); with `preload`, its
    // asynchronous load preloads each of `preloads`.
    void registerStandIn(int number, const std::string& layout, std::vector<std::string> preloads = {},
                         bool preload = true) {
        if (const PLoader* existing = PLoader::getLoader(number)) {
            m_saved.emplace(number, *existing);
            PLoader::removeLoader(number);
        }
        PLoader::AsyncLoadSceneSelector async;
        if (preload)
            async = [preloads] {
                for (const std::string& file : preloads)
                    WJLayerJsonPreload::getInstance()->asyncPreload(file, nullptr, nullptr);
            };
        ASSERT_TRUE(PLoader::registerLoader(
            number,
            [this, number, layout](void*) -> ve::Layer* {
                ++built[number];
                WJLayerJson* root = WJLayerJson::create(layout);
                if (root) root->setName("standIn" + std::to_string(number));
                return root;
            },
            async));
        m_registered.push_back(number);
    }

    // The scene that is running or on its way in (the incoming scene of a fade).
    ve::Scene* shownScene() const {
        ve::Director* director = ve::Director::getInstance();
        ve::Scene* scene = director->getNextScene() ? director->getNextScene() : director->getRunningScene();
        if (auto* fade = dynamic_cast<ve::FadeTransition*>(scene)) return fade->getInScene();
        return scene;
    }
    // The stand-in number whose layer is shown, 0 for anything else.
    int shownStandIn() const {
        ve::Scene* scene = shownScene();
        if (!scene) return 0;
        for (ve::Node* child : scene->getChildren()) {
            const std::string& name = child->getName();
            if (name.rfind("standIn", 0) == 0) return std::stoi(name.substr(7));
        }
        return 0;
    }
    Loading* loadingScreen() const {
        ve::Scene* scene = shownScene();
        if (!scene) return nullptr;
        for (ve::Node* child : scene->getChildren())
            if (auto* loading = dynamic_cast<Loading*>(child)) return loading;
        return nullptr;
    }

    // Steps frames until done() holds or the span of game time is over (yielding, so the
    // preloader's workers get the processor); true when done() held.
    template <typename Done> bool stepUntil(Done done, double seconds) {
        const double end = driver.getTimeRun() + seconds;
        while (!done()) {
            if (driver.getTimeRun() >= end) return false;
            driver.step(1 / 60.0f);
            std::this_thread::yield();
        }
        return true;
    }

    // Zero-length frames until done() holds (at most 20 s of real time): background work ends
    // and its results are delivered while the game's clock stands still.
    template <typename Done> bool settle(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            driver.step(0.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    GatedFiles files;
    ve::FrameDriver driver;
    std::vector<std::pair<bool, int64_t>> backKey; // each switch of the back key, when it was seen
    std::map<int, int> built;                      // creations per stand-in number

private:
    bool m_backKeyOn = true;
    std::vector<int> m_registered;
    std::map<int, PLoader> m_saved;
};

} // namespace vts
