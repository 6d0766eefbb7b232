/*
 * Wraps a HeadlessContext as a view and reads its finished frames back as images. create() needs
 * the context to be current before the renderer is installed on it and the director is told to
 * draw with that renderer; readFrame() later goes through the same renderer.
 */
#include "engine/platform/HeadlessView.h"

#include <GLES2/gl2.h>

#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/renderer/Renderer.h"

namespace ve {

std::unique_ptr<HeadlessView> HeadlessView::create(int width, int height, std::string* error) {
    std::unique_ptr<HeadlessView> view(new HeadlessView());
    if (!view->m_context.create(width, height)) {
        // The message is copied out now because it lives inside the view, which is destroyed on
        // return.
        if (error) *error = view->m_context.error();
        return nullptr;
    }
    Renderer::installForContext();
    Director::drawWithRenderer();
    return view;
}

Size HeadlessView::getFrameSize() const {
    return Size(static_cast<float>(m_context.getWidth()), static_cast<float>(m_context.getHeight()));
}

void HeadlessView::swapBuffers() {
    m_context.swapBuffers();
}

Image* HeadlessView::readFrame() {
    if (!canDraw()) return nullptr;
    Renderer* renderer = Renderer::getInstance();
    // Another framebuffer may be bound, so the default one (0) is bound for the read and the
    // previous binding is put back afterwards.
    GLuint previous = renderer->getState().getFramebuffer();
    renderer->getState().bindFramebuffer(0);
    std::vector<uint8_t> pixels = renderer->readPixels(0, 0, m_context.getWidth(), m_context.getHeight());
    renderer->getState().bindFramebuffer(previous);
    Image* image = Image::create();
    // Drawing blends premultiplied colours, so the frame holds premultiplied pixels.
    if (!image || !image->initWithRawData(pixels.data(), m_context.getWidth(), m_context.getHeight(), true))
        return nullptr;
    return image;
}

} // namespace ve
