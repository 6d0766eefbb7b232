// Screenshots of a headless frame: the file shows the frame the right way up, at the
// surface's size, opaque.
#include <gtest/gtest.h>

#include "engine/io/Image.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessView.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

namespace {

// A 400 × 200 design: red below, a blue square in the top-left corner.
class QuadrantApp : public ve::Application {
public:
    bool didFinishLaunching() override {
        ve::Director* director = ve::Director::getInstance();
        director->setDesignResolutionSize(400, 200, ve::ResolutionPolicy::ExactFit);
        ve::Scene* scene = ve::Scene::create();
        scene->addChild(ve::ColorLayer::create(ve::Color4B(255, 0, 0, 255), 400, 200));
        ve::ColorLayer* corner = ve::ColorLayer::create(ve::Color4B(0, 0, 255, 128), 100, 50);
        corner->setPosition(0, 150);
        scene->addChild(corner);
        director->runWithScene(scene);
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

class FrameLoopGLTest : public vt::EngineTest {};

TEST_F(FrameLoopGLTest, ShotIsTheFrameTheRightWayUp) {
    std::string error;
    auto view = ve::HeadlessView::create(400, 200, &error);
    if (!view) GTEST_SKIP() << "GL test skipped: no headless EGL surface (" << error << ")";
    ve::FrameLoopOptions options;
    options.fixedStep = true;
    options.outDir = temp.path();
    QuadrantApp app;
    ve::FrameLoop loop(view.get(), options);
    ve::AutoplayScript script;
    ASSERT_TRUE(ve::parseAutoplayScript("wait 0.05\nshot frame\n", script).ok);
    loop.setAutoplay(std::move(script));
    ASSERT_EQ(loop.run(app), 0);
    ASSERT_EQ(loop.getShots(), std::vector<std::string>{temp.file("frame.png")});

    ve::Image* image = ve::Image::create();
    ASSERT_TRUE(image->initWithImageFile(temp.file("frame.png")));
    ASSERT_EQ(image->getWidth(), 400);
    ASSERT_EQ(image->getHeight(), 200);
    auto at = [image](int x, int y) {
        const uint8_t* p = image->getData() + (static_cast<size_t>(y) * 400 + x) * 4;
        return ve::Color4B(p[0], p[1], p[2], p[3]);
    };
    // Rows from the top: the half-transparent blue corner over red, then red. Opaque.
    EXPECT_EQ(at(10, 10), ve::Color4B(127, 0, 128, 255));
    EXPECT_EQ(at(99, 49), ve::Color4B(127, 0, 128, 255));
    EXPECT_EQ(at(100, 10), ve::Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(10, 50), ve::Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(399, 199), ve::Color4B(255, 0, 0, 255));
}

} // namespace
