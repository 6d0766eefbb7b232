// A texture that nodes can be drawn into: an RGBA8 colour texture on a framebuffer, with
// an optional combined depth-stencil buffer (depth 24, stencil 8; 35056). Between begin()
// and end(), nodes visited through the renderer draw into it instead of the screen; the
// drawing itself happens when the renderer renders its queue (at the end of the frame, or
// at once with Renderer::render()). Inside, world space is the texture's pixels with the
// origin at the bottom left, and a node visited there ignores its parents' transforms.
//
// The node shows its picture through its sprite, centred on the node's position (the
// node's content size is the texture's size and its anchor the middle). begin/end may be
// used several times in one frame; each use is drawn in order.
#pragma once

#include <deque>

#include "engine/base/Color.h"
#include "engine/base/Retained.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/RenderTargetGpu.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/Node.h"

namespace ve {

class Image;
class Sprite;

class RenderTexture : public Node {
public:
    static constexpr unsigned int kDepth24Stencil8 = 0x88F0; // 35056

    // depthStencilFormat: 0 for none, or kDepth24Stencil8. Null without a GL context or
    // for a size the GL cannot make.
    static RenderTexture* create(int width, int height,
                                 Texture::PixelFormat format = Texture::PixelFormat::RGBA8888,
                                 unsigned int depthStencilFormat = 0);
    ~RenderTexture() override;

    bool initWithWidthAndHeight(int width, int height, Texture::PixelFormat format,
                                unsigned int depthStencilFormat);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    void end();
    bool isDrawing() const { return m_beginCount > 0; }
    // Clears the whole texture (queued like any drawing).
    void clear(float r, float g, float b, float a);

    // What has been rendered so far, rows top first (the right way up); autoreleased, null
    // on failure. Drawing still queued is not in it: render the queue first.
    Image* newImage(bool flipImage = true);
    // Replaces the whole picture with an image of the same size (false otherwise).
    bool loadImage(Image* image);

    Sprite* getSprite() const { return m_sprite; }
    Texture* getTexture() const { return m_texture; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    RenderTexture();

private:
    struct Use {
        GroupCommand group;
        bool clearColor = false;
        bool clearDepthStencil = false;
        Color4F color;
        float depth = 1.0f;
        int stencil = 0;
        unsigned int previousFramebuffer = 0;
    };
    Use& takeUse();
    void beginUse(bool clearColor, const Color4F& color, bool clearDepthStencil, float depth, int stencil);
    void onBegin(Use& use);
    void onEnd(Use& use);
    void destroyObjects();

    RenderTarget m_target;
    int m_width = 0;
    int m_height = 0;
    Retained<Texture> m_texture;
    Retained<Sprite> m_sprite;
    std::deque<Use> m_uses; // deque: groups already queued never move
    size_t m_usesTaken = 0;
    uint64_t m_usesRenderCount = 0;
    int m_beginCount = 0;
};

} // namespace ve
