/*
 * Draws a node tree into a fresh render texture and reads it back as an image. Both public calls
 * end in capture(), and differ in the node, size, clear colour and placement matrix they pass. The
 * drawing is closed with end() and then run by render() before the pixels are read.
 */
#include "engine/platform/ScreenCapture.h"

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"

namespace ve {

namespace {

Image* capture(Node* node, int width, int height, const Color4F& clear, const Mat4& placement) {
    if (!node || width <= 0 || height <= 0 || !GLContext::isCurrent()) return nullptr;
    Renderer* renderer = Renderer::getInstance();
    if (renderer->isRendering()) {
        VE_LOGW("ScreenCapture", "cannot capture while the renderer is drawing");
        return nullptr;
    }
    RenderTexture* target =
        RenderTexture::create(width, height, Texture::PixelFormat::RGBA8888, RenderTexture::kDepth24Stencil8);
    if (!target) return nullptr;
    target->beginWithClear(clear.r, clear.g, clear.b, clear.a, 1.0f, 0);
    // Loaded, not multiplied, so no earlier model-view transform leaks into the picture.
    renderer->loadMatrix(MatrixStack::ModelView, placement);
    visitNode(renderer, node);
    target->end();
    renderer->render();
    return target->newImage(true);
}

} // namespace

Image* ScreenCapture::captureNode(Node* node, int width, int height, const Color4F& clear) {
    return capture(node, width, height, clear, Mat4::IDENTITY);
}

Image* ScreenCapture::captureScreen() {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene) return nullptr;
    Size frame = director->getFrameSize();
    Rect viewport = director->getViewportRect();
    // Design points are scaled first and then moved to the viewport's corner: with scale 0.5 and
    // origin (100, 0), the point (200, 50) lands on pixel (200, 25).
    Mat4 placement = Mat4::translation(viewport.origin.x, viewport.origin.y) *
                     Mat4::scale(director->getScaleX(), director->getScaleY());
    return capture(scene, int(frame.width), int(frame.height), Color4F(0, 0, 0, 1), placement);
}

} // namespace ve
