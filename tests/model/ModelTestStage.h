// A running scene at the design size on the content pack, with the store in a temporary
// folder, a restart that closes everything as a new process would find it, and fingers
// driven through the director's input queue on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/ProcessReset.h"
#include "engine/events/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"
#include "wj/layout/WJLayerJson.h"

class ModelStageTest : public vt::EngineTest {
protected:
    ModelStageTest() { start(); }

    // What a new process would have: the records, the store connection and the engine all
    // fresh; only the files on disk remain.
    void restart() {
        ve::resetProcessState();
        start();
    }

    // A show-scene layout of the pack on the stage, its origin at the screen's.
    WJLayerJson* showLayout(const std::string& file = "game/json/show.json") {
        WJLayerJson* layout = WJLayerJson::create(file);
        EXPECT_NE(layout, nullptr) << file;
        if (layout) scene->addChild(layout);
        return layout;
    }

    std::string stored(const std::string& key) {
        return ve::KeyValueStore::getInstance()->getStringForKey(key, "<absent>");
    }

    void frame(float seconds = 0) { driver.step(seconds); }
    void finger(ve::TouchPhase phase, float x, float y) {
        ve::Director::getInstance()->queueTouches(phase, {ve::TouchInput{0, x, y}});
        frame(ve::FrameDriver::FRAME_TIME);
    }
    void drag(float x0, float y0, float x1, float y1, int steps = 6) {
        finger(ve::TouchPhase::Began, x0, y0);
        for (int i = 1; i <= steps; ++i)
            finger(ve::TouchPhase::Moved, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        finger(ve::TouchPhase::Ended, x1, y1);
    }
    void tap(float x, float y) {
        finger(ve::TouchPhase::Began, x, y);
        finger(ve::TouchPhase::Ended, x, y);
    }

    ve::FrameDriver driver;
    ve::Scene* scene = nullptr;

private:
    void start() {
        ve::FileUtils* files = ve::FileUtils::getInstance();
        files->setSearchPaths({VELMORA_CONTENT_DIR});
        files->setWritablePath(temp.path() + "data");
        ve::Director* director = ve::Director::getInstance();
        director->setFrameSize(1363, 768);
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::NoBorder);
        scene = ve::Scene::create();
        director->runWithScene(scene);
        frame();
    }
};
