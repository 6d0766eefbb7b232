// The mouse and keyboard of a desktop as the touch screen and keys of a phone. The left
// button is finger 0; the right button, or Ctrl held while the left is down, adds finger 1
// mirrored through the centre of the window, so one hand can pinch and twist. Escape and
// Backspace are the back key, F1 the menu key. Positions arrive in window pixels (origin
// top-left) and leave in design points through the converter the shell installs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/ShellTouch.h"

union SDL_Event;

namespace ve {

enum class DesktopKey { None, Back, Menu };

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
    // Whatever the fingers are doing ends (focus lost, window minimised).
    void cancelAll();

    static DesktopKey keyForSdlKey(int sdlKeycode);

    // Takes the SDL events it understands (mouse, Ctrl, back and menu keys); true when used.
    bool handleEvent(const SDL_Event& event);

    bool isFingerDown(int id) const { return id == 0 ? m_first : m_second; }

private:
    void sync();
    std::vector<ShellTouch> fingers(bool first, bool second) const;
    ShellTouch mirrored() const;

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
    bool m_first = false;  // finger 0 is down
    bool m_second = false; // finger 1 is down
};

} // namespace ve
