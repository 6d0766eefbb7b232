#include "engine/platform/WindowView.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/Renderer.h"

namespace ve {

namespace {
constexpr const char* kTag = "WindowView";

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
    if (!view->init(title, width, height, attributes, error)) return nullptr;
    return view;
}

bool WindowView::init(const std::string& title, int width, int height, const ContextAttributes& attributes,
                      std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "invalid window size";
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error, "SDL video");
        m_ownsVideo = true;
    }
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
    if (SDL_GL_SetSwapInterval(1) != 0) VE_LOGI(kTag, "vsync unavailable: %s", SDL_GetError());
    GLContext::markCreated();
    Renderer::installForContext();
    return true;
}

WindowView::~WindowView() {
    if (m_context) {
        GLContext::markDestroyed();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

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
        if (event.type == SDL_WINDOWEVENT) handleWindowEvent(event);
        if (m_handler) m_handler(event);
    }
}

} // namespace ve
