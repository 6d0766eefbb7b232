/*
 * Owns an SDL window with its GL context and turns SDL events into view state. init() sets up
 * video, window, context and renderer in that order, and the destructor undoes whatever was
 * reached. pollEvents() drains the queue; a size change goes through handleWindowEvent() to
 * keepAspect(), which may ask SDL for another size, and then on to the director. Two units are in
 * play: the remembered sizes are in window units, while getFrameSize() gives pixels.
 */
#include "engine/platform/WindowView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/Renderer.h"

namespace ve {

namespace {
constexpr const char* kTag = "WindowView";

// Adds SDL's own message to the step's name and returns false every time, so init() can return the
// call directly.
bool fail(std::string* error, const std::string& step) {
    std::string text = step + ": " + SDL_GetError();
    VE_LOGW(kTag, "%s", text.c_str());
    if (error) *error = text;
    return false;
}
} // namespace

std::unique_ptr<WindowView> WindowView::create(const std::string& title, int width, int height,
                                               const ContextAttributes& attributes, std::string* error) {
    std::unique_ptr<WindowView> view(new WindowView());
    // When init() fails, the view's destructor releases the parts already made.
    if (!view->init(title, width, height, attributes, error)) return nullptr;
    return view;
}

bool WindowView::init(const std::string& title, int width, int height, const ContextAttributes& attributes,
                      std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "invalid window size";
        return false;
    }
    // Video is shut down in the destructor only if it was started here; otherwise some other code
    // is using it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error, "SDL video");
        m_ownsVideo = true;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) return fail(error, "SDL_CreateWindow");
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) return fail(error, "SDL_GL_CreateContext (OpenGL ES 2)");
    if (SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)) != 0)
        return fail(error, "SDL_GL_MakeCurrent");
    // Missing vsync is only logged; the window works without it.
    if (SDL_GL_SetSwapInterval(1) != 0) VE_LOGI(kTag, "vsync unavailable: %s", SDL_GetError());
    GLContext::markCreated();
    Renderer::installForContext();
    Director::drawWithRenderer();
    // Gives the first resize a previous size to be compared with.
    m_windowSize = Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

void WindowView::setKeptAspect(const Size& aspect) {
    m_aspect = aspect;
}

// With aspect 16:9, going from 1600 × 900 to 1280 × 900 changes the width by 0.2 and the height by
// 0, so the width is kept and the result is 1280 × 720. A tie keeps the width, and the computed
// side is at least 1. An empty aspect or request is returned as it came.
Size WindowView::fitToAspect(const Size& previous, const Size& requested, const Size& aspect) {
    if (aspect.width <= 0 || aspect.height <= 0 || requested.width <= 0 || requested.height <= 0)
        return requested;
    const float ratio = aspect.width / aspect.height;
    // Without a previous size the changes count as 1 and 0, so the width is kept.
    const float widthChange = previous.width > 0 ? std::fabs(requested.width / previous.width - 1) : 1;
    const float heightChange = previous.height > 0 ? std::fabs(requested.height / previous.height - 1) : 0;
    if (widthChange >= heightChange)
        return Size(requested.width, std::max(1.0f, std::round(requested.width / ratio)));
    return Size(std::max(1.0f, std::round(requested.height * ratio)), requested.height);
}

bool WindowView::isFullscreen() const {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowView::setFullscreen(bool fullscreen) {
    if (!m_window || fullscreen == isFullscreen()) return;
    // Saved before the switch, because the resize event that follows overwrites m_windowSize with
    // the full-screen size.
    if (fullscreen) m_windowedSize = m_windowSize;
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        VE_LOGW(kTag, "full screen cannot be switched %s: %s", fullscreen ? "on" : "off", SDL_GetError());
        return;
    }
    // Back in a window: the size it had before, even on desktops that do not restore it.
    if (!fullscreen && m_windowedSize.width > 0 && m_windowedSize.height > 0) {
        // The next resize event is then measured against the restored size, not the full-screen
        // one.
        m_windowSize = m_windowedSize;
        SDL_SetWindowSize(m_window, static_cast<int>(m_windowedSize.width),
                          static_cast<int>(m_windowedSize.height));
    }
}

// Only a window of the player's size follows the kept aspect: full screen and maximised
// windows have the screen's shape, and the design resolution policy fits the game into it.
void WindowView::keepAspect(int width, int height) {
    const Size requested(static_cast<float>(width), static_cast<float>(height));
    const Size previous = m_windowSize;
    // Recorded before the early returns, so the last size seen stays right even when no aspect is
    // applied.
    m_windowSize = requested;
    if (m_aspect.width <= 0 || m_aspect.height <= 0) return;
    if (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
    const Size fitted = fitToAspect(previous, requested, m_aspect);
    // One unit of slack absorbs rounding. It also ends the exchange: the resize event caused by
    // our own SDL_SetWindowSize() arrives with a fitting size and stops here, and forgetting the
    // refused size lets that size be corrected again later.
    if (std::fabs(fitted.width - requested.width) <= 1 && std::fabs(fitted.height - requested.height) <= 1) {
        m_refusedSize = Size();
        return;
    }
    // A desktop that insists on its size (a tiling window manager) is not fought.
    if (requested.equals(m_refusedSize)) return;
    // If the same size comes straight back after this request, the check above gives up instead of
    // asking forever.
    m_refusedSize = requested;
    SDL_SetWindowSize(m_window, static_cast<int>(fitted.width), static_cast<int>(fitted.height));
}

// Goes in reverse order of creation: the context before its window, and the video subsystem last.
WindowView::~WindowView() {
    if (m_context) {
        GLContext::markDestroyed();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On a high-density display this can exceed the window size: an 800 × 600 window at double density
// has a 1600 × 1200 frame.
Size WindowView::getFrameSize() const {
    if (!m_window) return Size();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void WindowView::swapBuffers() {
    if (m_window && m_context) SDL_GL_SwapWindow(m_window);
}

void WindowView::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // The event carries window units, which keepAspect() expects; the director is given the
        // drawable size in pixels instead.
        keepAspect(event.window.data1, event.window.data2);
        Size size = getFrameSize();
        Director::getInstance()->setFrameSize(size.width, size.height);
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        m_minimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        m_minimized = false;
        break;
    default:
        break;
    }
}

void WindowView::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) m_closeRequested = true;
        // Repeats are ignored, or holding F11 down would keep switching back and forth.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
            toggleFullscreen();
        if (event.type == SDL_WINDOWEVENT) handleWindowEvent(event);
        // The handler runs last, so it sees the view's state with this event already applied.
        if (m_handler) m_handler(event);
    }
}

} // namespace ve
