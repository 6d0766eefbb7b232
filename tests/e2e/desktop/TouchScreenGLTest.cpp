// A touch screen in a real window (under xvfb-run when there is no desktop): SDL finger events
// pushed into the window's queue reach the framework's nodes as several fingers at once, in
// design points, so two fingers pinch a zoomable node; the mouse events SDL makes up from the
// fingers are not counted again, and the mouse keeps working beside them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/WindowView.h"
#include "engine/scene/Scene.h"
#include "support/DisplayInputShield.h"
#include "support/TestSupport.h"
#include "wj/base/WJSprite.h"

namespace {

// The game's design size with one zoomable framework node, 200 points square, in the middle,
// and a listener in front of everything that notes which fingers begin (and claims none).
class PinchApplication : public ve::Application {
public:
    bool didFinishLaunching() override {
        ve::Director* director = ve::Director::getInstance();
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::NoBorder);
        ve::Scene* scene = ve::Scene::create();
        sprite = WJSprite::create();
        sprite->setContentSize(ve::Size(200, 200));
        sprite->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
        sprite->setPosition(ve::Vec2(681.5f, 384));
        sprite->setZoomAble(true);
        scene->addChild(sprite);
        auto* watcher = ve::TouchListener::create();
        watcher->onTouchBegan = [this](ve::Touch* touch, ve::Event*) {
            began.push_back(touch->getId());
            at = touch->getLocation();
            return false;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(watcher, -100);
        director->runWithScene(scene);
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}

    WJSprite* sprite = nullptr;
    std::vector<int> began;
    ve::Vec2 at; // where the last finger began
};

class TouchScreenGL : public vt::EngineTest {
protected:
    // A finger of touch device 5 at a fraction of the window, as SDL reports it.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 5;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        ASSERT_TRUE(vt::DisplayInputShield::push(e)) << SDL_GetError();
    }
    // A mouse button in window units; `which` SDL_TOUCH_MOUSEID for the one SDL makes up from
    // the first finger.
    static void button(Uint32 type, int x, int y, Uint32 which) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        ASSERT_TRUE(vt::DisplayInputShield::push(e)) << SDL_GetError();
    }
};

TEST_F(TouchScreenGL, TwoFingersPinchAFrameworkNodeAndTheMouseStillTaps) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "GL test skipped: no display (run under xvfb-run to open a window)";
    std::string error;
    std::unique_ptr<ve::WindowView> view = ve::WindowView::create("Velmora touch", 1363, 768, {}, &error);
    if (!view) GTEST_SKIP() << "GL test skipped: no window (" << error << ")";
    vt::DisplayInputShield shield; // other tests' windows must not move or lift the fingers
    int width = 0, height = 0;
    SDL_GetWindowSize(view->getWindow(), &width, &height);
    ve::FrameLoopOptions options;
    options.fixedStep = true;
    options.outDir = temp.path();
    PinchApplication app;
    ve::FrameLoop loop(view.get(), options);
    ASSERT_TRUE(loop.launch(app));
    loop.runFrame();
    const float scale = ve::Director::getInstance()->getScaleX();
    auto frame = [&] { loop.runFrame(); };

    // The first finger on the node, and the mouse SDL makes of it; the second beside it.
    finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
    button(SDL_MOUSEBUTTONDOWN, width / 2, height / 2, SDL_TOUCH_MOUSEID);
    frame();
    finger(SDL_FINGERDOWN, 12, 0.6f, 0.5f);
    frame();
    finger(SDL_FINGERMOTION, 12, 0.62f, 0.5f); // the distance is noted
    frame();
    EXPECT_FLOAT_EQ(app.sprite->getScale(), 1.0f);
    finger(SDL_FINGERMOTION, 12, 0.8f, 0.5f);
    frame();
    // Apart by 0.12 of the window, then by 0.3: the node grows by 1 + 2 × the change over the
    // design width.
    const float before = 0.12f * width / scale, after = 0.3f * width / scale;
    EXPECT_NEAR(app.sprite->getScale(), 1 + 2 * (after - before) / 1363.0f, 0.01f);
    EXPECT_GT(app.sprite->getScale(), 1.3f);
    finger(SDL_FINGERUP, 12, 0.8f, 0.5f);
    finger(SDL_FINGERUP, 11, 0.5f, 0.5f);
    button(SDL_MOUSEBUTTONUP, width / 2, height / 2, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_EQ(app.began, (std::vector<int>{2, 3})) << "each finger once, the made-up mouse not at all";
    EXPECT_EQ(ve::Director::getInstance()->getActiveTouchCount(), 0u);

    // The mouse itself is the first finger, at its place in design points.
    app.began.clear();
    button(SDL_MOUSEBUTTONDOWN, width / 4, height / 4, 0);
    frame();
    button(SDL_MOUSEBUTTONUP, width / 4, height / 4, 0);
    frame();
    EXPECT_EQ(app.began, std::vector<int>{0});
    EXPECT_NEAR(app.at.x, width / 4 / scale, 1);
    EXPECT_NEAR(app.at.y, 768 - height / 4 / scale, 1);
    const float pinched = app.sprite->getScale();
    frame();
    EXPECT_FLOAT_EQ(app.sprite->getScale(), pinched);
}

} // namespace
