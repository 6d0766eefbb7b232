// A running scene at the game's design size, touches queued through the director and
// dispatched by stepping frames on the manual clock, and small pictures written on demand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/events/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

namespace wjt {

class WJStageTest : public vt::EngineTest {
protected:
    WJStageTest() {
        ve::Director* director = ve::Director::getInstance();
        director->setFrameSize(1363, 768);
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::NoBorder);
        scene = ve::Scene::create();
        director->runWithScene(scene);
        frame();
        ve::FileUtils::getInstance()->addSearchPath(temp.path(), true);
    }

    // One frame that takes no time, so the clock moves only when a test says so.
    void frame() { driver.step(0.0f); }
    void touch(ve::TouchPhase phase, int id, float x, float y) {
        ve::Director::getInstance()->queueTouches(phase, {ve::TouchInput{id, x, y}});
        frame();
    }
    void down(float x, float y, int id = 0) { touch(ve::TouchPhase::Began, id, x, y); }
    void move(float x, float y, int id = 0) { touch(ve::TouchPhase::Moved, id, x, y); }
    void up(float x, float y, int id = 0) { touch(ve::TouchPhase::Ended, id, x, y); }
    void cancel(float x, float y, int id = 0) { touch(ve::TouchPhase::Cancelled, id, x, y); }
    void tap(float x, float y, int id = 0) {
        down(x, y, id);
        up(x, y, id);
    }

    // A plain picture of one colour, written under the temporary search path.
    std::string picture(const std::string& name, int width, int height, uint8_t red = 255,
                        uint8_t alpha = 255) {
        std::string path = temp.write(name, "");
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = red;
            rgba[i + 1] = 40;
            rgba[i + 2] = 40;
            rgba[i + 3] = alpha;
        }
        ve::Image* image = ve::Image::create();
        EXPECT_TRUE(image->initWithRawData(rgba.data(), width, height));
        EXPECT_TRUE(image->saveToFile(path));
        return name;
    }

    // Steps frames until the texture cache has answered every background load.
    void finishAsyncLoads() {
        for (int i = 0; i < 100000 && ve::TextureCache::getInstance()->getPendingAsyncCount() > 0; ++i) {
            frame();
            std::this_thread::yield();
        }
        frame();
    }

    ve::FrameDriver driver;
    ve::Scene* scene = nullptr;
    std::vector<std::string> log;
};

} // namespace wjt
