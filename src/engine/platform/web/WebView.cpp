/*
 * Puts a WebGL context on the page's canvas and wires the engine to it. Creation sizes the canvas,
 * makes the context current, and only then tells GLContext, the renderer and the director in turn.
 * A failure in the canvas or context step returns null before any of them hears of it. The
 * destructor announces the loss and then destroys the context.
 */
#include "engine/platform/web/WebView.h"

#include <emscripten/html5.h>

#include "engine/platform/Director.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/Renderer.h"

namespace ve {

std::unique_ptr<WebView> WebView::create(int width, int height, const ContextAttributes& attributes,
                                         std::string* error) {
    if (emscripten_set_canvas_element_size(canvasSelector(), width, height) != EMSCRIPTEN_RESULT_SUCCESS) {
        if (error) *error = "the page has no canvas";
        return nullptr;
    }
    EmscriptenWebGLContextAttributes wanted;
    emscripten_webgl_init_context_attributes(&wanted);
    wanted.majorVersion = 1;
    wanted.minorVersion = 0;
    // The canvas is a screen: opaque, whatever alpha the game leaves in its frames.
    wanted.alpha = false;
    wanted.depth = attributes.depth > 0;
    wanted.stencil = attributes.stencil > 0;
    wanted.antialias = false;
    // Screenshots and photographs read the frame back after it was drawn.
    wanted.preserveDrawingBuffer = true;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvasSelector(), &wanted);
    // Emscripten's handle is signed: zero or a negative value is a failure, so a plain test
    // against zero would let errors through.
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        if (error) *error = "the browser gives no WebGL context";
        return nullptr;
    }
    std::unique_ptr<WebView> view(new WebView());
    view->m_context = static_cast<int>(context);
    // Runs the ready hooks at once, and those may call GL, so the context has to be current by
    // now.
    GLContext::markCreated();
    Renderer::installForContext();
    Director::drawWithRenderer();
    return view;
}

WebView::~WebView() {
    if (!m_context) return;
    // The lost hooks run while the context still exists; destroying it first would leave them
    // nothing to work on.
    GLContext::markDestroyed();
    emscripten_webgl_destroy_context(m_context);
}

Size WebView::getFrameSize() const {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(canvasSelector(), &width, &height);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

} // namespace ve
