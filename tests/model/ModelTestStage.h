// The model fixture with the store in a temporary folder, a restart that leaves only the
// files on disk (as a new process finds them), and fingers driven through the director's
// input queue on the manual clock.
#pragma once

#include <string>

#include "ModelTestSupport.h"
#include "engine/base/ProcessReset.h"
#include "engine/events/Touch.h"
#include "engine/io/KeyValueStore.h"

class ModelStageTest : public mt::ModelTest {
protected:
    ModelStageTest() { useDataFolder(); }

    // The records, the store connection and the engine all fresh.
    void restart() {
        ve::resetProcessState();
        start();
        useDataFolder();
    }

    // A layout of the pack on the stage, its origin at the screen's.
    WJLayerJson* showLayout(const std::string& file = "game/json/show.json") {
        WJLayerJson* json = layout(file.c_str());
        EXPECT_NE(json, nullptr) << file;
        return json;
    }

    std::string stored(const std::string& key) {
        return ve::KeyValueStore::getInstance()->getStringForKey(key, "<absent>");
    }

    void finger(ve::TouchPhase phase, float x, float y) {
        ve::Director::getInstance()->queueTouches(phase, {ve::TouchInput{0, x, y}});
        driver.step(ve::FrameDriver::FRAME_TIME);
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

private:
    void useDataFolder() { ve::FileUtils::getInstance()->setWritablePath(temp.path() + "data"); }
};
