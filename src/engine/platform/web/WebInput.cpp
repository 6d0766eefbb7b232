#include "engine/platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>

#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/web/WebView.h"

namespace ve {

namespace {

FrameLoop* g_loop = nullptr;

// CSS pixels of the canvas -> drawing pixels; also tells the input the canvas size (the
// mirror's centre).
struct CanvasScale {
    float x = 1, y = 1, width = 1, height = 1;
    float left = 0, top = 0; // the canvas's corner in the window's CSS pixels
};

// clang-format off
EM_JS(void, canvasCorner, (float* left, float* top), {
    const canvas = document.querySelector('#canvas');
    const rect = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF32[left >> 2] = rect.left;
    HEAPF32[top >> 2] = rect.top;
});
// clang-format on

CanvasScale canvasScale() {
    CanvasScale scale;
    int width = 0, height = 0;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_canvas_element_size(WebView::canvasSelector(), &width, &height);
    emscripten_get_element_css_size(WebView::canvasSelector(), &cssWidth, &cssHeight);
    if (width > 0 && height > 0) {
        scale.width = static_cast<float>(width);
        scale.height = static_cast<float>(height);
    }
    canvasCorner(&scale.left, &scale.top);
    if (cssWidth > 0 && cssHeight > 0) {
        scale.x = scale.width / static_cast<float>(cssWidth);
        scale.y = scale.height / static_cast<float>(cssHeight);
    }
    return scale;
}

// The input, told the canvas's size as it is now (the page may have been resized).
DesktopInput& sizedInput(const CanvasScale& scale) {
    DesktopInput& input = g_loop->getInput();
    input.setWindowSize(scale.width, scale.height);
    return input;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (!g_loop) return EM_FALSE;
    const CanvasScale scale = canvasScale();
    DesktopInput& input = sizedInput(scale);
    const float x = (static_cast<float>(event->clientX) - scale.left) * scale.x;
    const float y = (static_cast<float>(event->clientY) - scale.top) * scale.y;
    input.ctrlChanged(event->ctrlKey);
    const bool right = event->button == 2;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && (event->button == 0 || right)) input.mouseDown(right, x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) input.mouseMove(x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && (event->button == 0 || right)) input.mouseUp(right, x, y);
    // A press on the canvas is the game's (no text selection, no focus moving); moves and
    // releases elsewhere on the page stay the page's too (the dialogs' buttons).
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    if (!g_loop) return EM_FALSE;
    const CanvasScale scale = canvasScale();
    DesktopInput& input = sizedInput(scale);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        // DesktopInput takes touch-screen fingers from 0 to 1 across the surface.
        const float x = (static_cast<float>(touch.clientX) - scale.left) * scale.x / scale.width;
        const float y = (static_cast<float>(touch.clientY) - scale.top) * scale.y / scale.height;
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            input.fingerDown(0, touch.identifier, x, y);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            input.fingerMove(0, touch.identifier, x, y);
            break;
        default: // ended or cancelled: the finger is gone either way
            input.fingerUp(0, touch.identifier, x, y);
        }
    }
    // Consumed, so the browser neither scrolls nor makes mouse events of its own from it.
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    if (!g_loop) return EM_FALSE;
    if (std::strcmp(event->key, "Control") == 0) {
        g_loop->getInput().ctrlChanged(type == EMSCRIPTEN_EVENT_KEYDOWN);
        return EM_FALSE;
    }
    if (type != EMSCRIPTEN_EVENT_KEYDOWN || event->repeat) return EM_FALSE;
    if (std::strcmp(event->key, "Escape") == 0 || std::strcmp(event->key, "Backspace") == 0) {
        Director::getInstance()->queueKey(KeyCode::Back);
        return EM_TRUE;
    }
    if (std::strcmp(event->key, "F1") == 0) {
        Director::getInstance()->queueKey(KeyCode::Menu);
        return EM_TRUE;
    }
    return EM_FALSE;
}

void listen(bool on) {
    const char* canvas = WebView::canvasSelector();
    auto mouse = on ? onMouse : nullptr;
    auto touch = on ? onTouch : nullptr;
    auto key = on ? onKey : nullptr;
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, mouse);
    // Moves and releases outside the canvas still belong to a drag that started on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, mouse);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, touch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, key);
}

} // namespace

void WebInput::attach(FrameLoop* loop) {
    g_loop = loop;
    listen(true);
}

void WebInput::detach() {
    listen(false);
    g_loop = nullptr;
}

} // namespace ve
