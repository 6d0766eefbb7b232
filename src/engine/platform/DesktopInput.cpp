#include "engine/platform/DesktopInput.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

namespace ve {

DesktopInput::DesktopInput(Converter toDesign, TouchSink touches, KeySink keys)
    : m_toDesign(std::move(toDesign)), m_touches(std::move(touches)), m_keys(std::move(keys)) {}

void DesktopInput::setWindowSize(float width, float height) {
    m_width = width > 0 ? width : 1;
    m_height = height > 0 ? height : 1;
}

ShellTouch DesktopInput::mirrored() const {
    return m_toDesign(1, m_width - m_x, m_height - m_y);
}

std::vector<ShellTouch> DesktopInput::fingers(bool first, bool second) const {
    std::vector<ShellTouch> out;
    if (first) out.push_back(m_toDesign(0, m_x, m_y));
    if (second) out.push_back(mirrored());
    return out;
}

// Brings the fingers in line with the buttons and Ctrl: the first finger is down while any
// button is; the second while the right button is, or Ctrl with the left one.
void DesktopInput::sync() {
    const bool wantFirst = m_left || m_right;
    const bool wantSecond = m_right || (m_left && m_ctrl);
    const bool endFirst = m_first && !wantFirst, endSecond = m_second && !wantSecond;
    if (endFirst || endSecond) m_touches(ShellTouchPhase::Ended, fingers(endFirst, endSecond));
    const bool beginFirst = wantFirst && !m_first, beginSecond = wantSecond && !m_second;
    if (beginFirst || beginSecond) m_touches(ShellTouchPhase::Began, fingers(beginFirst, beginSecond));
    m_first = wantFirst;
    m_second = wantSecond;
}

void DesktopInput::mouseDown(bool rightButton, float x, float y) {
    m_x = x;
    m_y = y;
    (rightButton ? m_right : m_left) = true;
    sync();
}

void DesktopInput::mouseMove(float x, float y) {
    m_x = x;
    m_y = y;
    if (m_first || m_second) m_touches(ShellTouchPhase::Moved, fingers(m_first, m_second));
}

void DesktopInput::mouseUp(bool rightButton, float x, float y) {
    if (x != m_x || y != m_y) mouseMove(x, y);
    (rightButton ? m_right : m_left) = false;
    sync();
}

void DesktopInput::ctrlChanged(bool held) {
    m_ctrl = held;
    sync();
}

bool DesktopInput::isFingerDown(int id) const {
    if (id == 0) return m_first;
    if (id == 1) return m_second;
    return m_screenTouches.count(id) != 0;
}

// SDL gives a finger's place as a fraction of the window; the converter wants window units.
ShellTouch DesktopInput::screenFinger(int id, float x, float y) const {
    return m_toDesign(id, x * m_width, y * m_height);
}

void DesktopInput::fingerDown(int64_t device, int64_t finger, float x, float y) {
    // A finger SDL saw go down twice without coming up ends before it starts again.
    if (m_screenFingers.count({device, finger})) fingerUp(device, finger, x, y);
    int id = kFirstScreenFinger;
    while (m_screenTouches.count(id)) ++id;
    m_screenFingers[{device, finger}] = id;
    const ShellTouch touch = screenFinger(id, x, y);
    m_screenTouches[id] = touch;
    m_touches(ShellTouchPhase::Began, {touch});
}

void DesktopInput::fingerMove(int64_t device, int64_t finger, float x, float y) {
    auto it = m_screenFingers.find({device, finger});
    if (it == m_screenFingers.end()) return; // came down before the window had it
    const ShellTouch touch = screenFinger(it->second, x, y);
    m_screenTouches[it->second] = touch;
    m_touches(ShellTouchPhase::Moved, {touch});
}

void DesktopInput::fingerUp(int64_t device, int64_t finger, float x, float y) {
    auto it = m_screenFingers.find({device, finger});
    if (it == m_screenFingers.end()) return;
    const ShellTouch touch = screenFinger(it->second, x, y);
    m_screenTouches.erase(it->second);
    m_screenFingers.erase(it);
    m_touches(ShellTouchPhase::Ended, {touch});
}

void DesktopInput::cancelAll() {
    std::vector<ShellTouch> down = fingers(m_first, m_second);
    for (const auto& entry : m_screenTouches) down.push_back(entry.second);
    if (!down.empty()) m_touches(ShellTouchPhase::Cancelled, down);
    m_left = m_right = m_first = m_second = false;
    m_screenFingers.clear();
    m_screenTouches.clear();
}

// The browser's events are read by the web shell (engine/platform/web/WebInput), not here.
#ifndef __EMSCRIPTEN__
DesktopKey DesktopInput::keyForSdlKey(int sdlKeycode) {
    switch (sdlKeycode) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return DesktopKey::Back;
    case SDLK_F1:
    case SDLK_MENU:
        return DesktopKey::Menu;
    default:
        return DesktopKey::None;
    }
}

bool DesktopInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Fingers SDL makes up from the mouse (when asked to) are the mouse already.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
        const int64_t device = event.tfinger.touchId, finger = event.tfinger.fingerId;
        const float x = event.tfinger.x, y = event.tfinger.y;
        if (event.type == SDL_FINGERDOWN)
            fingerDown(device, finger, x, y);
        else if (event.type == SDL_FINGERMOTION)
            fingerMove(device, finger, x, y);
        else
            fingerUp(device, finger, x, y);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // The mouse SDL makes up from a finger: the finger has been counted already.
        if (event.button.which == SDL_TOUCH_MOUSEID) return true;
        const bool right = event.button.button == SDL_BUTTON_RIGHT;
        if (!right && event.button.button != SDL_BUTTON_LEFT) return false;
        const float x = static_cast<float>(event.button.x), y = static_cast<float>(event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            mouseDown(right, x, y);
        else
            mouseUp(right, x, y);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
        mouseMove(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keycode code = event.key.keysym.sym;
        if (code == SDLK_LCTRL || code == SDLK_RCTRL) {
            ctrlChanged(event.type == SDL_KEYDOWN);
            return true;
        }
        DesktopKey key = keyForSdlKey(code);
        if (code == SDLK_q && (event.key.keysym.mod & KMOD_CTRL)) key = DesktopKey::Quit;
        if (key == DesktopKey::None) return false;
        // Keys act once when pressed; holding one down does not repeat it.
        if (event.type == SDL_KEYDOWN && !event.key.repeat) m_keys(key);
        return true;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            cancelAll();
            m_ctrl = false;
        }
        return false; // the view and the shell want window events too
    default:
        return false;
    }
}
#endif

} // namespace ve
