// The mouse and the touch screen as fingers and the keys as the phone's keys, fed with real
// SDL events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <sstream>

#include "engine/platform/DesktopInput.h"

namespace {

struct Fixture {
    std::vector<std::string> events;
    // Design points = window pixels halved, y flipped in a 200 × 100 window.
    ve::DesktopInput input{[](int id, float x, float y) {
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
                           [this](ve::DesktopKey key) {
                               static const char* names[] = {"none", "back", "menu", "quit"};
                               events.push_back(names[static_cast<int>(key)]);
                           }};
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
    bool key(Uint32 type, SDL_Keycode code, bool repeat = false, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        return input.handleEvent(e);
    }
    // x and y as fractions of the window, as SDL reports fingers.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        EXPECT_TRUE(input.handleEvent(e));
    }
    // The mouse events SDL makes up from a finger.
    void touchMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = SDL_TOUCH_MOUSEID;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = SDL_TOUCH_MOUSEID;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        EXPECT_TRUE(input.handleEvent(e));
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

// Several fingers at once, numbered from 2 upwards (the lowest free number), each moving on
// its own; the mouse events SDL makes up from them are dropped, the mouse keeps its own.
TEST(AppDesktopInput, TouchScreenFingersBesideTheMouse) {
    Fixture f;
    f.finger(SDL_FINGERDOWN, 101, 0.25f, 0.5f); // (50, 50) -> design (25, 25)
    f.touchMouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    f.finger(SDL_FINGERDOWN, 205, 0.75f, 0.5f);
    f.finger(SDL_FINGERMOTION, 205, 0.5f, 0.0f);
    f.touchMouse(SDL_MOUSEMOTION, 100, 0);
    f.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40);
    f.finger(SDL_FINGERUP, 101, 0.25f, 1.0f);
    f.touchMouse(SDL_MOUSEBUTTONUP, 50, 100);
    f.finger(SDL_FINGERDOWN, 307, 0.0f, 0.0f);      // takes the number 2 again
    f.finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f);    // never came down: nothing
    f.finger(SDL_FINGERMOTION, 205, 0.9f, 0.9f, 8); // the same number on another screen: not down
    f.button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 40);
    EXPECT_EQ(f.events,
              (std::vector<std::string>{"began 2@25,25", "began 3@75,25", "moved 3@50,50", "began 0@10,30",
                                        "ended 2@25,0", "began 2@0,50", "ended 0@10,30"}));
    EXPECT_TRUE(f.input.isFingerDown(2));
    EXPECT_TRUE(f.input.isFingerDown(3));
    // Focus lost: every finger still down is cancelled, and the numbers are free again.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    f.input.handleEvent(lost);
    EXPECT_EQ(f.events.back(), "cancelled 2@0,50 3@50,50");
    EXPECT_FALSE(f.input.isFingerDown(2));
    f.finger(SDL_FINGERUP, 205, 0.5f, 0.0f);
    EXPECT_EQ(f.events.size(), 8u);
}

// Fingers SDL makes up from the mouse are the mouse already.
TEST(AppDesktopInput, FingersMadeUpFromTheMouseAreDropped) {
    Fixture f;
    f.finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    f.finger(SDL_FINGERUP, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    EXPECT_TRUE(f.events.empty());
}

TEST(AppDesktopInput, BackAndMenuKeysOncePerPress) {
    Fixture f;
    EXPECT_TRUE(f.key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(f.key(SDL_KEYDOWN, SDLK_ESCAPE, true)); // held: no repeat
    EXPECT_TRUE(f.key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_TRUE(f.key(SDL_KEYDOWN, SDLK_BACKSPACE));
    EXPECT_TRUE(f.key(SDL_KEYDOWN, SDLK_F1));
    EXPECT_FALSE(f.key(SDL_KEYDOWN, SDLK_a));
    EXPECT_FALSE(f.key(SDL_KEYDOWN, SDLK_q));
    EXPECT_TRUE(f.key(SDL_KEYDOWN, SDLK_q, false, KMOD_LCTRL));
    EXPECT_EQ(f.events, (std::vector<std::string>{"back", "back", "menu", "quit"}));
}

} // namespace
