// The mouse as fingers and the keys as the phone's keys, fed with real SDL events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <sstream>

#include "engine/platform/DesktopInput.h"

namespace {

struct Fixture {
    std::vector<std::string> events;
    // Design points = window pixels halved, y flipped in a 200 × 100 window.
    ve::DesktopInput input{
        [](int id, float x, float y) {
            return ve::ShellTouch{id, x / 2, (100 - y) / 2};
        },
        [this](ve::ShellTouchPhase phase, const std::vector<ve::ShellTouch>& touches) {
            static const char* names[] = {"began", "moved", "ended", "cancelled"};
            std::ostringstream s;
            s << names[static_cast<int>(phase)];
            for (const auto& t : touches)
                s << " " << t.id << "@" << std::lround(t.x) << "," << std::lround(t.y);
            events.push_back(s.str());
        },
        [this](ve::DesktopKey key) { events.push_back(key == ve::DesktopKey::Back ? "back" : "menu"); }};
    Fixture() { input.setWindowSize(200, 100); }

    void button(Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        EXPECT_TRUE(input.handleEvent(e));
    }
    void motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        EXPECT_TRUE(input.handleEvent(e));
    }
    bool key(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        return input.handleEvent(e);
    }
};

TEST(AppDesktopInput, LeftButtonIsTheFirstFinger) {
    Fixture f;
    f.motion(10, 10); // hovering sends nothing
    f.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40);
    f.motion(40, 60);
    f.button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 60);
    EXPECT_EQ(f.events, (std::vector<std::string>{"began 0@10,30", "moved 0@20,20", "ended 0@20,20"}));
}

TEST(AppDesktopInput, RightButtonOrCtrlAddsTheMirroredFinger) {
    Fixture f;
    f.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 20); // mirror: (150, 80)
    f.motion(60, 20);
    f.button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 60, 20);
    EXPECT_EQ(f.events, (std::vector<std::string>{"began 0@25,40 1@75,10", "moved 0@30,40 1@70,10",
                                                  "ended 0@30,40 1@70,10"}));
    f.events.clear();
    f.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40);
    EXPECT_TRUE(f.key(SDL_KEYDOWN, SDLK_LCTRL));
    f.motion(40, 40);
    EXPECT_TRUE(f.key(SDL_KEYUP, SDLK_LCTRL));
    f.button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 40);
    EXPECT_EQ(f.events, (std::vector<std::string>{"began 0@10,30", "began 1@90,20", "moved 0@20,30 1@80,20",
                                                  "ended 1@80,20", "ended 0@20,30"}));
}

TEST(AppDesktopInput, CtrlBeforeTheClickGivesBothFingersAtOnceAndFocusLossCancels) {
    Fixture f;
    f.key(SDL_KEYDOWN, SDLK_RCTRL);
    f.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_FALSE(f.input.handleEvent(lost));
    f.motion(10, 10);
    EXPECT_EQ(f.events, (std::vector<std::string>{"began 0@50,25 1@50,25", "cancelled 0@50,25 1@50,25"}));
    EXPECT_FALSE(f.input.isFingerDown(0));
}

TEST(AppDesktopInput, BackAndMenuKeysOncePerPress) {
    Fixture f;
    EXPECT_TRUE(f.key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(f.key(SDL_KEYDOWN, SDLK_ESCAPE, true)); // held: no repeat
    EXPECT_TRUE(f.key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_TRUE(f.key(SDL_KEYDOWN, SDLK_BACKSPACE));
    EXPECT_TRUE(f.key(SDL_KEYDOWN, SDLK_F1));
    EXPECT_FALSE(f.key(SDL_KEYDOWN, SDLK_a));
    EXPECT_EQ(f.events, (std::vector<std::string>{"back", "back", "menu"}));
}

} // namespace
