#include "engine/platform/DesktopInput.h"

#include <SDL.h>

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

void DesktopInput::cancelAll() {
    if (m_first || m_second) m_touches(ShellTouchPhase::Cancelled, fingers(m_first, m_second));
    m_left = m_right = m_first = m_second = false;
}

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
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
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

} // namespace ve
