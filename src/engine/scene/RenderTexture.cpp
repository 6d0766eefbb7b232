/*
 * Draws part of a scene into a texture and shows that texture through an inner sprite. Between
 * begin and end, visited nodes queue their commands into a group of their own under an identity
 * model-view matrix. The target is bound only later, when the renderer runs the group and calls
 * onBegin and onEnd around it. Settings therefore travel in a Use record per begin, and newImage
 * sees only what has already been rendered.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/io/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Sprite.h"

namespace ve {

RenderTexture* RenderTexture::create(int width, int height, Texture::PixelFormat format,
                                     unsigned int depthStencilFormat) {
    auto* texture = new RenderTexture();
    return created(texture, texture->initWithWidthAndHeight(width, height, format, depthStencilFormat));
}

RenderTexture::RenderTexture() {
    // Places the node by the centre of its picture.
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

RenderTexture::~RenderTexture() {
    // Uses queued this frame point at this object; they must not be drawn after it.
    if (Renderer::hasInstance()) {
        Renderer* renderer = Renderer::getInstance();
        // An equal count means that the renderer has not drawn since these uses were taken, so
        // their groups may still be queued.
        if (m_usesRenderCount == renderer->getRenderCount())
            for (size_t i = 0; i < m_usesTaken; ++i) renderer->removeCommand(&m_uses[i].group);
        // Closes each begin that had no end, so the renderer's matrix and group stacks stay
        // balanced.
        for (; m_beginCount > 0; --m_beginCount) {
            renderer->popMatrix(MatrixStack::ModelView);
            renderer->popGroup();
        }
    }
    destroyObjects();
}

void RenderTexture::destroyObjects() {
    // Also runs at the start of init, so a repeated init drops the earlier target, texture and
    // sprite first.
    RenderTargetGpu::getInstance()->destroy(m_target);
    m_sprite = nullptr;
    m_texture = nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture::PixelFormat,
                                           unsigned int depthStencilFormat) {
    destroyObjects();
    m_target = RenderTargetGpu::getInstance()->create(width, height, depthStencilFormat);
    // After a failure the texture and sprite stay null and there is no framebuffer, which is what
    // the other methods test before doing anything.
    if (!m_target.framebuffer) return false;
    m_width = width;
    m_height = height;
    // Wraps the colour texture of the target itself, so whatever is rendered into the target shows
    // in the sprite without a copy.
    m_texture = created(new Texture());
    m_texture->initWithGpuName(m_target.colorTexture, width, height, true);

    m_sprite = Sprite::createWithTexture(m_texture);
    // Framebuffer rows start at the bottom.
    m_sprite->setFlippedY(true);
    m_sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    setContentSize(Size(float(width), float(height)));
    // The centre of the content area, so the sprite covers it exactly.
    m_sprite->setPosition(width * 0.5f, height * 0.5f);
    return true;
}

RenderTexture::Use& RenderTexture::takeUse() {
    Renderer* renderer = Renderer::getInstance();
    // Once the renderer has drawn the queue, earlier uses are free again.
    if (m_usesRenderCount != renderer->getRenderCount()) {
        m_usesRenderCount = renderer->getRenderCount();
        m_usesTaken = 0;
    }
    // Callbacks keep references to these records, so m_uses needs a container that does not move
    // its elements when it grows at the end. Records are reused: two begins in every frame need
    // just two of them.
    if (m_usesTaken == m_uses.size()) m_uses.emplace_back();
    return m_uses[m_usesTaken++];
}

void RenderTexture::beginUse(bool clearColor, const Color4F& color, bool clearDepthStencil, float depth,
                             int stencil) {
    // Nothing is pushed and the count is not raised, so the matching end finds nothing of this
    // call to undo.
    if (!m_target.framebuffer) return;
    Renderer* renderer = Renderer::getInstance();
    Use& use = takeUse();
    use.clearColor = clearColor;
    use.color = color;
    use.clearDepthStencil = clearDepthStencil;
    use.depth = depth;
    use.stencil = stencil;
    use.group.init(getGlobalZOrder());
    // Runs when the renderer reaches the group, long after this call has returned, so it reads the
    // settings from the record instead of the arguments.
    use.group.before = [this, &use] { onBegin(use); };
    use.group.after = [this, &use] { onEnd(use); };
    // The group has to enter the current queue before its own queue is pushed; the other way round
    // it would be queued inside itself.
    renderer->addCommand(&use.group);
    renderer->pushGroup(use.group.getRenderQueueID());
    // What is visited now is placed in the texture's own space.
    renderer->pushMatrix(MatrixStack::ModelView);
    renderer->loadMatrix(MatrixStack::ModelView, Mat4::IDENTITY);
    ++m_beginCount;
}

void RenderTexture::begin() {
    // Depth 1 and stencil 0 only fill the parameters here, as neither clear is asked for.
    beginUse(false, Color4F(), false, 1.0f, 0);
}

// Clears colour only; the overload with depth and stencil clears those as well.
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginUse(true, Color4F(r, g, b, a), false, 1.0f, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    beginUse(true, Color4F(r, g, b, a), true, depth, stencil);
}

void RenderTexture::end() {
    // An end without a begin must not pop matrices and groups that belong to someone else.
    if (m_beginCount == 0) return;
    --m_beginCount;
    Renderer* renderer = Renderer::getInstance();
    renderer->popMatrix(MatrixStack::ModelView);
    renderer->popGroup();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // An empty group whose only effect is its clear. It is queued like any other, so the texture
    // changes when the renderer gets there, not at this call.
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::onBegin(Use& use) {
    Renderer* renderer = Renderer::getInstance();
    RenderTargetGpu* gpu = RenderTargetGpu::getInstance();
    // Remembered per use, so onEnd returns to whatever was bound before, be it the screen or
    // another render texture.
    use.previousFramebuffer = gpu->bind(m_target);
    renderer->pushTargetViewport(GLBox{0, 0, m_width, m_height});
    renderer->pushMatrix(MatrixStack::Projection);
    renderer->loadMatrix(MatrixStack::Projection, Renderer::projectionFor(float(m_width), float(m_height)));
    // Leaves only after viewport and projection are pushed, because onEnd pops them whether or not
    // there was a clear.
    if (!use.clearColor && !use.clearDepthStencil) return;
    // A clear covers the whole texture, whatever scissor box the screen had.
    gpu->clear(m_target, use.clearColor ? &use.color : nullptr, use.clearDepthStencil, use.depth, use.stencil);
}

void RenderTexture::onEnd(Use& use) {
    Renderer* renderer = Renderer::getInstance();
    // Undoes onBegin in reverse order.
    renderer->popMatrix(MatrixStack::Projection);
    renderer->popTargetViewport();
    RenderTargetGpu::getInstance()->unbind(use.previousFramebuffer);
}

Image* RenderTexture::newImage(bool flipImage) {
    RenderTargetGpu* gpu = RenderTargetGpu::getInstance();
    if (!m_target.framebuffer || !gpu->isAlive(m_target)) return nullptr;
    std::vector<uint8_t> pixels = gpu->readPixels(m_target);
    if (pixels.empty()) return nullptr;
    // Rows are read bottom first, so it is the call without flipImage that reorders them to top
    // first; with it they stay as read.
    if (!flipImage) {
        size_t row = static_cast<size_t>(m_width) * 4;
        // Swaps rows from both ends inward; with a height of 5, rows 0 and 4 and rows 1 and 3
        // change places and row 2 stays.
        for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels.begin() + top * row, pixels.begin() + (top + 1) * row,
                             pixels.begin() + bottom * row);
    }
    Image* image = Image::create();
    if (!image || !image->initWithRawData(pixels.data(), m_width, m_height, true)) return nullptr;
    return image;
}

bool RenderTexture::loadImage(Image* image) {
    // The size has to match exactly, since the upload replaces the whole texture.
    if (!image || !m_texture || image->getWidth() != m_width || image->getHeight() != m_height) return false;
    // The texture holds framebuffer rows, bottom first: turn the picture over.
    size_t row = static_cast<size_t>(m_width) * 4;
    // Works on a copy, so the caller's image keeps its row order. The image has to hold four bytes
    // per pixel.
    std::vector<uint8_t> rows(image->getData(), image->getData() + row * m_height);
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rows.begin() + top * row, rows.begin() + (top + 1) * row,
                         rows.begin() + bottom * row);
    return m_texture->updateSubImage(0, 0, m_width, m_height, rows.data());
}

void RenderTexture::setAntiAliasTexParameters() {
    if (m_texture) m_texture->setAntiAliasTexParameters();
}

void RenderTexture::setAliasTexParameters() {
    if (m_texture) m_texture->setAliasTexParameters();
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Nothing is shown between begin and end, which keeps the texture from being drawn into itself
    // when this node is visited there.
    if (!m_sprite || m_beginCount > 0) return;
    // The sprite is not a child, so it takes the node's colour and opacity from here.
    m_sprite->updateDisplayedColor(getDisplayedColor());
    m_sprite->updateDisplayedOpacity(getDisplayedOpacity());
    m_sprite->setGlobalZOrder(getGlobalZOrder());
    // The node's transform acts as the parent transform of the sprite, whose own position then
    // centres it in the content area.
    m_sprite->visit(renderer, transform, flags);
}

} // namespace ve
