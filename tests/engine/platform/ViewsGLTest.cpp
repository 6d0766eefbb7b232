// The headless and window views: a frame of a real scene drawn through the director,
// read back, written as PNG and read again; the screen capture of the same frame.
#include <SDL.h>

#include <malloc.h>

#include <cstdlib>

#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/WindowView.h"
#include "engine/renderer/GLContext.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "support/GLTestSupport.h"

using namespace ve;

namespace {

Color4B imagePixel(const Image* image, int x, int yFromTop) {
    const uint8_t* p = image->getData() + (static_cast<size_t>(yFromTop) * image->getWidth() + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Design 240 × 120 shown in a 120 × 60 frame: red left half, green right half, and a
// blue square of 40 points at the design's top-left corner.
Scene* twoColourScene() {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B(255, 0, 0, 255), 120, 120));
    ColorLayer* right = ColorLayer::create(Color4B(0, 255, 0, 255), 120, 120);
    right->setPosition(120, 0);
    scene->addChild(right);
    ColorLayer* corner = ColorLayer::create(Color4B(0, 0, 255, 255), 40, 40);
    corner->setPosition(0, 80);
    scene->addChild(corner);
    return scene;
}

void expectTwoColourFrame(const Image* image) {
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 120);
    ASSERT_EQ(image->getHeight(), 60);
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 5, 5), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 30, 40), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 90, 40), Color4B(0, 255, 0, 255)));
}

class ViewsGLTest : public vt::EngineTest {};

TEST_F(ViewsGLTest, HeadlessFrameIsWrittenAsPNG) {
    std::string error;
    std::unique_ptr<HeadlessView> view = HeadlessView::create(120, 60, &error);
    if (!view) GTEST_SKIP() << "GL test skipped: no headless EGL context (" << error << ")";
    EXPECT_EQ(view->getFrameSize(), Size(120, 60));
    EXPECT_TRUE(view->canDraw());
    Director* director = Director::getInstance();
    director->setView(view.get());
    director->setDesignResolutionSize(240, 120, ResolutionPolicy::NoBorder);
    director->runWithScene(twoColourScene());
    director->mainLoop(1.0f / 60);

    Image* frame = view->readFrame();
    expectTwoColourFrame(frame);
    std::string path = temp.file("frame.png");
    ASSERT_TRUE(frame->saveToFile(path));
    Image* reread = Image::createWithImageFile(path);
    expectTwoColourFrame(reread);

    Image* captured = ScreenCapture::captureScreen();
    expectTwoColourFrame(captured);
    director->setView(nullptr);
}

// Present when a sanitizer's allocator stands in for the C library's.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

// Bytes the heap holds for the process right now (what a driver queues frames in).
size_t heapBytes() {
    if (&__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A pbuffer's swap shows nothing, so nothing paces the driver: every headless frame must be
// finished before the next one starts, or queued frames pile up in memory.
TEST_F(ViewsGLTest, HeadlessFramesDoNotPileUp) {
    std::string error;
    std::unique_ptr<HeadlessView> view = HeadlessView::create(480, 240, &error);
    if (!view) GTEST_SKIP() << "GL test skipped: no headless EGL context (" << error << ")";
    Director* director = Director::getInstance();
    director->setView(view.get());
    director->setDesignResolutionSize(240, 120, ResolutionPolicy::NoBorder);
    Scene* scene = twoColourScene();
    // Textured quads as well as plain ones, as a game frame has.
    scene->addChild(Label::createWithSystemFont("Velmora Dream", "", 40));
    director->runWithScene(scene);
    for (int frame = 0; frame < 60; ++frame) director->mainLoop(1.0f / 60);
    const size_t before = heapBytes();
    for (int frame = 0; frame < 1200; ++frame) director->mainLoop(1.0f / 60);
    const size_t after = heapBytes();
    const size_t grown = after > before ? after - before : 0;
    EXPECT_LT(grown, size_t(32) << 20) << "1200 frames kept " << (grown >> 20) << " MB";
    director->setView(nullptr);
}

TEST_F(ViewsGLTest, WindowOpensWithAnES2ContextWhenADisplayExists) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "GL test skipped: no display (run under xvfb-run to open a window)";
    std::string error;
    std::unique_ptr<WindowView> view =
        WindowView::create("Velmora test", 120, 60, ContextAttributes(), &error);
    if (!view) GTEST_SKIP() << "GL test skipped: no window (" << error << ")";
    EXPECT_TRUE(GLContext::isCurrent());
    EXPECT_GT(view->getFrameSize().width, 0);
    Director* director = Director::getInstance();
    director->setView(view.get());
    director->setDesignResolutionSize(240, 120, ResolutionPolicy::NoBorder);
    director->runWithScene(twoColourScene());
    director->mainLoop(1.0f / 60);
    view->pollEvents();
    EXPECT_FALSE(view->shouldClose());
    if (view->getFrameSize() == Size(120, 60)) expectTwoColourFrame(ScreenCapture::captureScreen());
    director->setView(nullptr);
}

} // namespace
