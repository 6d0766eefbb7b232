// The mouse, keyboard and touch screen of a desktop as the touch screen and keys of a phone.
// The left button is finger 0; the right button, or Ctrl held while the left is down, adds
// finger 1 mirrored through the centre of the window, so one hand can pinch and twist. Real
// fingers on a touch screen are fingers 2, 3, ... (the lowest number free when a finger comes
// down), several at once, beside the mouse. The mouse events SDL makes up from a finger are
// left out, so a touch never counts twice. Escape and Backspace are the back key, F1 the menu
// key, Ctrl+Q quits. Positions arrive in window pixels (origin top-left) and leave in design
// points through the converter the shell installs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/ShellTouch.h"

union SDL_Event;

namespace ve {

enum class DesktopKey { None, Back, Menu, Quit };

class DesktopInput {
public:
    using Converter = std::function<ShellTouch(int id, float windowX, float windowY)>;
    using TouchSink = std::function<void(ShellTouchPhase, const std::vector<ShellTouch>&)>;
    using KeySink = std::function<void(DesktopKey)>;

    DesktopInput(Converter toDesign, TouchSink touches, KeySink keys);

    // The window's size in pixels (the mirror's centre).
    void setWindowSize(float width, float height);

    void mouseDown(bool rightButton, float x, float y);
    void mouseMove(float x, float y);
    void mouseUp(bool rightButton, float x, float y);
    void ctrlChanged(bool held);
    // A finger of a touch screen (`device`: two screens may number their fingers alike); x and
    // y from 0 to 1 across the window, as SDL gives them.
    void fingerDown(int64_t device, int64_t finger, float x, float y);
    void fingerMove(int64_t device, int64_t finger, float x, float y);
    void fingerUp(int64_t device, int64_t finger, float x, float y);
    // Whatever the fingers are doing ends (focus lost, window minimised).
    void cancelAll();

    static DesktopKey keyForSdlKey(int sdlKeycode);

    // Takes the SDL events it understands (mouse, fingers, Ctrl, back, menu and quit keys);
    // true when used (the mouse events made up from fingers are used by being dropped).
    bool handleEvent(const SDL_Event& event);

    bool isFingerDown(int id) const;
    // The engine's number of the first touch-screen finger; 0 and 1 are the mouse's.
    static constexpr int kFirstScreenFinger = 2;

private:
    void sync();
    std::vector<ShellTouch> fingers(bool first, bool second) const;
    ShellTouch mirrored() const;
    ShellTouch screenFinger(int id, float x, float y) const;

    Converter m_toDesign;
    TouchSink m_touches;
    KeySink m_keys;
    float m_width = 1;
    float m_height = 1;
    float m_x = 0;
    float m_y = 0;
    bool m_left = false;
    bool m_right = false;
    bool m_ctrl = false;
    bool m_first = false;                                       // finger 0 is down
    bool m_second = false;                                      // finger 1 is down
    std::map<std::pair<int64_t, int64_t>, int> m_screenFingers; // SDL's finger -> the engine's number
    std::map<int, ShellTouch> m_screenTouches;                  // the engine's number -> where it was last
};

} // namespace ve
