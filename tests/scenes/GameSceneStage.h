// The game's scenes on the content pack: the pack on the search paths, the store in a
// temporary folder, the bridge started on the scripted host (banner answers set), the
// design-sized screen, and fingers and keys through the director's input queue on the
// manual clock. restart() leaves only the files on disk, as a new process finds them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/ProcessReset.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"
#include "engine/host/HostChannel.h"
#include "engine/host/ScriptedHost.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Scene.h"
#include "scenes/Loading.h"
#include "scenes/PLoader.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace gst {

// Host actions the scenes use.
constexpr int kActionShowAds = 12;
constexpr int kActionHideAds = 13;
constexpr int kActionInterstitial = 31;
constexpr int kActionAdsReallyVisible = 57;
constexpr int kActionAdsSize = 102;

// Base is vt::EngineTest, or vt::GLTest for a stage that draws.
template <typename Base> class GameStage : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped()) return;
        start();
    }
    ~GameStage() override {
        for (int number : m_standIns) PLoader::removeLoader(number);
        for (auto& saved : m_saved)
            PLoader::registerLoader(saved.first, saved.second.getCreateSceneSelector(),
                                    saved.second.getAsyncLoadSceneSelector());
    }

    void start() {
        ve::FileUtils* files = ve::FileUtils::getInstance();
        files->setSearchPaths({VELMORA_CONTENT_DIR});
        files->setWritablePath(this->temp.path() + "data/");
        ve::HostChannel::select("scripted");
        host = ve::ScriptedHost::getInstance();
        setBanner(false);
        WJUtils::start("com.velmora.dream");
        ve::Director* director = ve::Director::getInstance();
        director->setFrameSize(1363, 768);
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::NoBorder);
        director->runWithScene(ve::Scene::create());
        frame();
    }

    void restart() {
        ve::resetProcessState();
        start();
    }

    // The host shows a 728 x 90 banner, or none.
    void setBanner(bool visible) {
        host->setAnswer(kActionAdsReallyVisible, visible ? "Y" : "N");
        host->setAnswer(kActionAdsSize, visible ? "728,90" : "0,0");
    }
    int requestsOf(int action) const {
        int n = 0;
        for (const auto& request : host->getRequests()) n += request.action == action;
        return n;
    }

    // The layer shown as the only child of a new scene, without a transition.
    template <typename Layer> Layer* show(Layer* layer) {
        if (!layer) return nullptr;
        ve::Scene* scene = ve::Scene::create();
        scene->addChild(layer);
        ve::Director::getInstance()->replaceScene(scene);
        frame();
        return layer;
    }
    // The scene that is running or on its way in (the incoming scene of a fade).
    ve::Scene* shownScene() const {
        ve::Director* director = ve::Director::getInstance();
        ve::Scene* scene = director->getNextScene() ? director->getNextScene() : director->getRunningScene();
        if (auto* fade = dynamic_cast<ve::FadeTransition*>(scene)) return fade->getInScene();
        return scene;
    }
    // The first child of the shown scene of that class.
    template <typename T> T* shown() const {
        ve::Scene* scene = shownScene();
        if (!scene) return nullptr;
        for (ve::Node* child : scene->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }

    // A frame that takes no time; frames of 1/60 s over a span of game time.
    void frame() { driver.step(0.0f); }
    void advance(double seconds) { driver.advance(seconds); }

    void finger(ve::TouchPhase phase, float x, float y) {
        ve::Director::getInstance()->queueTouches(phase, {ve::TouchInput{0, x, y}});
        driver.step(ve::FrameDriver::FRAME_TIME);
    }
    void tap(float x, float y) {
        finger(ve::TouchPhase::Began, x, y);
        finger(ve::TouchPhase::Ended, x, y);
    }
    // Down, `steps` moves of one frame each, up where it ended.
    void drag(float x0, float y0, float x1, float y1, int steps = 10) {
        finger(ve::TouchPhase::Began, x0, y0);
        for (int i = 1; i <= steps; ++i)
            finger(ve::TouchPhase::Moved, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        finger(ve::TouchPhase::Ended, x1, y1);
    }
    void key(ve::KeyCode code) {
        ve::Director::getInstance()->queueKey(code);
        driver.step(ve::FrameDriver::FRAME_TIME);
    }

    // An empty layer in the scene's place until the test ends, so a change to it only shows
    // that the change was asked for.
    void standIn(int number) {
        if (const PLoader* existing = PLoader::getLoader(number)) {
            m_saved.emplace(number, *existing);
            PLoader::removeLoader(number);
        }
        PLoader::registerLoader(
            number, [](void*) -> ve::Layer* { return ve::Layer::create(); }, nullptr);
        m_standIns.push_back(number);
    }

    ve::FrameDriver driver;
    ve::ScriptedHost* host = nullptr;

private:
    std::map<int, PLoader> m_saved;
    std::vector<int> m_standIns;
};

using GameSceneStage = GameStage<vt::EngineTest>;

} // namespace gst
