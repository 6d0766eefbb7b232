// Shared set-up of the layout tests: a running scene, the layout fixtures and a few small
// pictures (written into the test's temporary folder) on the search paths.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

namespace vtl {

// A w × h picture of one colour.
inline void writePicture(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    ve::Image image;
    ASSERT_TRUE(image.initWithRawData(rgba.data(), w, h));
    ASSERT_TRUE(image.saveToFile(path));
}

// Font sizes a layout file may hold, and the size the readers make of each (1..1024).
struct FontSizeCase {
    const char* size;
    float expected;
};
inline const FontSizeCase kFontSizeCases[] = {
    {"3333333333", 1024}, {"2147483647", 1024}, {"1e300", 1024}, {"-40", 1}, {"0", 1}, {"24.9", 24}};

class LayoutTest : public vt::EngineTest {
protected:
    LayoutTest() {
        ve::FileUtils::getInstance()->createDirectory(temp.file("pic"));
        writePicture(temp.file("pic/red.png"), 20, 10, 255, 0, 0);
        writePicture(temp.file("pic/blue.png"), 20, 10, 0, 0, 255);
        writePicture(temp.file("pic/grey.png"), 20, 10, 128, 128, 128);
        ve::FileUtils::getInstance()->addSearchPath(vt::fixturePath("wj/layout"));
        ve::FileUtils::getInstance()->addSearchPath(temp.path());
        scene = ve::Scene::create();
        ve::Director::getInstance()->runWithScene(scene);
        driver.step(1 / 60.0f);
    }

    ve::FrameDriver driver;
    ve::Scene* scene = nullptr;
};

} // namespace vtl
