/*
 * Draws a fade from a white scene to a blue one into a small headless surface and judges it by the
 * colour of the middle pixel. The director is given the view first and then the scenes, and the
 * frame driver moves time on by quarters of the one-second fade. After each quarter the frame is
 * read back. Intermediate colours are checked against wide bands, the ends against near-exact
 * values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/HeadlessView.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Scene.h"
#include "support/GLTestSupport.h"

namespace {

using namespace ve;

class FadeTransitionGLTest : public vt::EngineTest {};

Scene* solidScene(const Color4B& color) {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(color));
    return scene;
}

Color4B centre(HeadlessView& view) {
    Image* frame = view.readFrame();
    // Four bytes per pixel, so at 64 × 32 the middle is row 16, column 32.
    const uint8_t* p = frame->getData() + ((frame->getHeight() / 2) * frame->getWidth() + frame->getWidth() / 2) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// The fade darkens the outgoing scene to black by the midpoint, then brightens the
// incoming one: what the player sees between two scenes.
TEST_F(FadeTransitionGLTest, ScenesFadeThroughBlack) {
    std::string error;
    std::unique_ptr<HeadlessView> view = HeadlessView::create(64, 32, &error);
    if (!view) GTEST_SKIP() << "GL test skipped: no headless EGL context (" << error << ")";
    Director* director = Director::getInstance();
    director->setView(view.get());
    director->setDesignResolutionSize(64, 32, ResolutionPolicy::NoBorder);
    director->runWithScene(solidScene(Color4B(255, 255, 255, 255)));
    FrameDriver driver;
    driver.stepFrames(1);
    EXPECT_TRUE(vt::colorNear(centre(*view), Color4B(255, 255, 255, 255)));

    director->replaceScene(FadeTransition::create(1.0f, solidScene(Color4B(0, 0, 255, 255))));
    driver.advance(0.25);
    const Color4B quarter = centre(*view);
    EXPECT_GT(quarter.r, 80);   // half way to black
    EXPECT_LT(quarter.r, 180);
    driver.advance(0.25);
    EXPECT_TRUE(vt::colorNear(centre(*view), Color4B(0, 0, 0, 255), 16)) << vt::describe(centre(*view));
    driver.advance(0.25);
    const Color4B threeQuarters = centre(*view);
    EXPECT_LT(threeQuarters.r, 10);
    EXPECT_GT(threeQuarters.b, 80);
    EXPECT_LT(threeQuarters.b, 180);
    // Twice the time that is left, so the fade has ended and the blue scene stands alone.
    driver.advance(0.5);
    EXPECT_TRUE(vt::colorNear(centre(*view), Color4B(0, 0, 255, 255)));
    // The director must let go of the view before the unique_ptr destroys it at the end of the
    // test.
    director->setView(nullptr);
}

} // namespace
