// The browser's canvas as the director's surface: a WebGL 1 context (OpenGL ES 2 through
// emscripten's GLES2 headers) on the page's #canvas element. The canvas keeps the pixel size
// it was made with; the page's style scales it to the window, and WebInput maps the pointer
// back. The browser shows the frame when the frame callback returns, so swapping does nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/View.h"

namespace ve {

class WebView : public View {
public:
    // Null (and the reason in *error) when the page has no canvas or no WebGL.
    static std::unique_ptr<WebView> create(int width, int height, const ContextAttributes& attributes,
                                           std::string* error = nullptr);
    ~WebView() override;

    Size getFrameSize() const override;
    bool canDraw() const override { return m_context != 0; }
    void swapBuffers() override {}
    void pollEvents() override {}

    // The CSS selector of the canvas ("#canvas").
    static const char* canvasSelector() { return "#canvas"; }

private:
    WebView() = default;
    int m_context = 0;
};

} // namespace ve
