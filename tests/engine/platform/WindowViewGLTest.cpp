// The desktop window as a player uses it (under xvfb-run when there is no desktop): resized to
// another shape it comes back to the design's shape, F11 switches full screen on and off, and
// the director's frame follows every change.
#include <SDL.h>

#include <cstdlib>
#include <functional>

#include "engine/platform/Director.h"
#include "engine/platform/WindowView.h"
#include "support/GLTestSupport.h"

using namespace ve;

namespace {

class WindowViewGLTest : public vt::EngineTest {
protected:
    void SetUp() override {
        vt::EngineTest::SetUp();
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "GL test skipped: no display (run under xvfb-run to open a window)";
        std::string error;
        view = WindowView::create("Velmora test", 682, 384, ContextAttributes(), &error);
        if (!view) GTEST_SKIP() << "GL test skipped: no window (" << error << ")";
        view->setKeptAspect(Size(1363, 768));
        Director::getInstance()->setView(view.get());
        Director::getInstance()->setDesignResolutionSize(1363, 768, ResolutionPolicy::NoBorder);
    }
    void TearDown() override {
        if (Director* director = Director::peekInstance()) director->setView(nullptr);
        view.reset();
        vt::EngineTest::TearDown();
    }

    Size windowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(view->getWindow(), &w, &h);
        return Size(static_cast<float>(w), static_cast<float>(h));
    }

    void pressKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(view->getWindow());
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
        view->pollEvents();
    }

    // The X server answers a change with events of its own, a moment later.
    void settle(const std::function<bool()>& done) {
        for (int i = 0; i < 40 && !done(); ++i) {
            SDL_WaitEventTimeout(nullptr, 50);
            view->pollEvents();
        }
    }

    std::unique_ptr<WindowView> view;
};

TEST_F(WindowViewGLTest, AResizedWindowComesBackToTheDesignShape) {
    SDL_SetWindowSize(view->getWindow(), 1000, 400);
    view->pollEvents();
    view->pollEvents();
    const Size size = windowSize();
    EXPECT_EQ(size.width, 1000);
    EXPECT_NEAR(size.height, 1000 * 768.0 / 1363, 1);
    // The whole design is on screen: nothing is cut off.
    const Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_NEAR(visible.width, 1363, 2);
    EXPECT_NEAR(visible.height, 768, 2);
}

TEST_F(WindowViewGLTest, F11SwitchesFullScreenOnAndOff) {
    ASSERT_FALSE(view->isFullscreen());
    pressKey(SDLK_F11);
    if (!view->isFullscreen()) GTEST_SKIP() << "this display has no full screen: " << SDL_GetError();
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(view->getWindow()), &mode), 0);
    const Size screen(static_cast<float>(mode.w), static_cast<float>(mode.h));
    settle([&] { return Director::getInstance()->getFrameSize() == screen; });
    // The screen's shape, whatever it is: the design covers it and the rest is cut off.
    EXPECT_EQ(windowSize(), screen);
    EXPECT_EQ(Director::getInstance()->getFrameSize(), view->getFrameSize());
    pressKey(SDLK_F11);
    settle([&] { return Director::getInstance()->getFrameSize() == Size(682, 384); });
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_EQ(windowSize(), Size(682, 384));
}

} // namespace
