// The GPU side of render textures, as textures have TextureGpu: a framebuffer drawing into a
// colour texture, with an optional combined depth-stencil buffer. A RenderTarget is plain
// numbers; everything that touches the graphics library goes through RenderTargetGpu, so
// the scene's RenderTexture never does.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"

namespace ve {

struct RenderTarget {
    unsigned int colorTexture = 0; // the colour texture's name; a Texture takes it over
    unsigned int framebuffer = 0;  // 0: no target
    unsigned int depthStencil = 0; // 0: none
    int width = 0;
    int height = 0;
    uint32_t generation = 0; // the context it was made in
};

class RenderTargetGpu {
public:
    // The graphics library's implementation.
    static RenderTargetGpu* getInstance();

    virtual ~RenderTargetGpu() = default;

    // A target cleared to transparent; one without a framebuffer (logged) when there is no
    // context or the size cannot be made. depthStencilFormat: 0 for none, or the library's
    // number of a depth-stencil format.
    virtual RenderTarget create(int width, int height, unsigned int depthStencilFormat) = 0;
    // Deletes what the target holds but its colour texture; nothing when its context is gone.
    virtual void destroy(RenderTarget& target) = 0;
    // True while the target's context is the current one.
    virtual bool isAlive(const RenderTarget& target) const = 0;

    // Makes the target the place drawing goes to; returns the framebuffer it replaces.
    virtual unsigned int bind(const RenderTarget& target) = 0;
    virtual void unbind(unsigned int previousFramebuffer) = 0;
    // Clears the whole bound target, whatever the scissor state.
    virtual void clear(const RenderTarget& target, const Color4F* color, bool depthStencil, float depth,
                       int stencil) = 0;
    // The target's pixels, rows top first; empty on failure.
    virtual std::vector<uint8_t> readPixels(const RenderTarget& target) = 0;
};

} // namespace ve
