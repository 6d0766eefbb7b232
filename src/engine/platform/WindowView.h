// A desktop window: SDL2 with an OpenGL ES 2 context, vsync on, resizable. The frame size
// is the drawable size in pixels; when the window is resized the director gets the new
// size. With a kept aspect, a window resized to another shape is brought back to that
// aspect (keeping the side that changed most), while full screen and maximised windows take
// the screen's shape. F11 toggles full screen (the desktop's, without a mode change). Every
// SDL event is also handed to the event handler the shell installs (mouse, keys, minimise
// and restore).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/View.h"

union SDL_Event;
struct SDL_Window;

namespace ve {

class WindowView : public View {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    // Null (and the reason in *error) when no window or context can be made.
    static std::unique_ptr<WindowView> create(const std::string& title, int width, int height,
                                              const ContextAttributes& attributes = ContextAttributes(),
                                              std::string* error = nullptr);
    ~WindowView() override;

    Size getFrameSize() const override;
    bool canDraw() const override { return m_context != nullptr && !m_minimized; }
    void swapBuffers() override;
    void pollEvents() override;
    bool shouldClose() const override { return m_closeRequested; }

    void setEventHandler(EventHandler handler) { m_handler = std::move(handler); }

    // The shape (width : height) the window keeps when it is resized; 0 × 0 lets it take any.
    void setKeptAspect(const Size& aspect);
    // The window size (in window units) that has the kept aspect, for a window resized from
    // `previous` to `requested`: the side that changed more (relatively) is kept.
    static Size fitToAspect(const Size& previous, const Size& requested, const Size& aspect);

    void setFullscreen(bool fullscreen);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    bool isFullscreen() const;
    bool isMinimized() const { return m_minimized; }
    SDL_Window* getWindow() const { return m_window; }

private:
    WindowView() = default;
    bool init(const std::string& title, int width, int height, const ContextAttributes& attributes,
              std::string* error);
    void handleWindowEvent(const SDL_Event& event);
    void keepAspect(int width, int height);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_closeRequested = false;
    bool m_minimized = false;
    bool m_ownsVideo = false;
    EventHandler m_handler;
    Size m_aspect;
    Size m_windowSize;   // the last size seen, in window units
    Size m_windowedSize; // the size before full screen
    Size m_refusedSize;  // a size the desktop kept after we asked for another: left alone
};

} // namespace ve
