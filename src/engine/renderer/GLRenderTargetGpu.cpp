// The graphics library's render targets (see RenderTargetGpu).
#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLTextureGpu.h"
#include "engine/renderer/RenderTargetGpu.h"
#include "engine/renderer/Renderer.h"

namespace ve {

namespace {

constexpr const char* kTag = "RenderTexture";
constexpr GLenum kDepth24Stencil8 = 0x88F0;

// Keeps no data of its own: the names and the generation travel in each RenderTarget. Framebuffer
// and scissor changes go through the renderer's GLState, so its cache stays in step with GL.
class GLRenderTargetGpu : public RenderTargetGpu {
public:
    RenderTarget create(int width, int height, unsigned int depthStencilFormat) override;
    void destroy(RenderTarget& target) override;
    bool isAlive(const RenderTarget& target) const override { return GLContext::isAlive(target.generation); }
    unsigned int bind(const RenderTarget& target) override;
    void unbind(unsigned int previousFramebuffer) override;
    void clear(const RenderTarget& target, const Color4F* color, bool depthStencil, float depth,
               int stencil) override;
    std::vector<uint8_t> readPixels(const RenderTarget& target) override;
};

// Builds the colour texture, the framebuffer and, for a nonzero format, a depth or depth-stencil
// renderbuffer. Every failure returns an empty RenderTarget, and the framebuffer bound before the
// call is bound again afterwards.
RenderTarget GLRenderTargetGpu::create(int width, int height, unsigned int depthStencilFormat) {
    RenderTarget target;
    if (!GLContext::isCurrent()) {
        VE_LOGW(kTag, "no GL context: cannot make a %dx%d render texture", width, height);
        return target;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The limit belongs to the device: with a maximum of 2048, a target of 2048x2048 passes and
    // one of 2049x16 is refused before any GL object is made.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        VE_LOGW(kTag, "invalid render texture size %dx%d", width, height);
        return target;
    }
    Texture::setGpu(GLTextureGpu::getInstance());
    GLState& state = Renderer::getInstance()->getState();
    // Recorded before the framebuffer is made because destroy() deletes names only for a living
    // generation; the failure path below relies on that.
    target.generation = GLContext::generation();
    target.width = width;
    target.height = height;
    target.colorTexture = GLTextureGpu::getInstance()->createEmpty(width, height, true);
    if (!target.colorTexture) return RenderTarget();

    // Taken from the cache, which avoids a glGet query; bound again once the new target is checked
    // and cleared.
    GLuint previous = state.getFramebuffer();
    glGenFramebuffers(1, &target.framebuffer);
    state.bindFramebuffer(target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colorTexture, 0);
    if (depthStencilFormat != 0) {
        glGenRenderbuffers(1, &target.depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depthStencil);
#ifdef __EMSCRIPTEN__
        // WebGL 1 has packed depth and stencil as a format of its own, at one attachment point.
        if (depthStencilFormat == kDepth24Stencil8) {
            constexpr GLenum kWebDepthStencil = 0x84F9, kWebDepthStencilAttachment = 0x821A;
            glRenderbufferStorage(GL_RENDERBUFFER, kWebDepthStencil, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, kWebDepthStencilAttachment, GL_RENDERBUFFER,
                                      target.depthStencil);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      target.depthStencil);
        }
#else
        glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthStencil);
        // The packed format holds both parts, so the same renderbuffer is attached a second time
        // for stencil. Any other format is attached for depth only.
        if (depthStencilFormat == kDepth24Stencil8)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      target.depthStencil);
#endif
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Start transparent, not with whatever the memory held.
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // glClear obeys the scissor box, so one left on by a clipping node would leave the rest of
        // the new target uncleared. The caller's setting is put back afterwards.
        bool scissor = state.isScissorEnabled();
        state.setScissorEnabled(false);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT |
                (target.depthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
        state.setScissorEnabled(scissor);
    }
    state.bindFramebuffer(previous);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        VE_LOGE(kTag, "framebuffer %dx%d incomplete (0x%04x)", width, height, status);
        // destroy() frees the framebuffer and renderbuffer but leaves the colour texture, which
        // therefore needs its own release here.
        destroy(target);
        GLTextureGpu::getInstance()->release(target.colorTexture);
        return RenderTarget();
    }
    return target;
}

// Deletes the names only if their context is still the current generation; in a newer context the
// same numbers may belong to other objects. They are zeroed either way, so a second call deletes
// nothing. The colour texture and the generation stay in the target.
void GLRenderTargetGpu::destroy(RenderTarget& target) {
    if (isAlive(target)) {
        GLState& state = Renderer::getInstance()->getState();
        // GL falls back to framebuffer 0 when the bound one is deleted. Binding 0 through the
        // cache first keeps the cache from holding a dead name, which a new framebuffer could
        // reuse and then never get bound.
        if (state.getFramebuffer() == target.framebuffer) state.bindFramebuffer(0);
        if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
        if (target.depthStencil) glDeleteRenderbuffers(1, &target.depthStencil);
    }
    target.framebuffer = target.depthStencil = 0;
}

// Returns the framebuffer that was bound, for the caller to hand to unbind(), so targets can nest:
// binding B inside A returns A. The viewport is not touched here.
unsigned int GLRenderTargetGpu::bind(const RenderTarget& target) {
    GLState& state = Renderer::getInstance()->getState();
    GLuint previous = state.getFramebuffer();
    state.bindFramebuffer(target.framebuffer);
    return previous;
}

void GLRenderTargetGpu::unbind(unsigned int previousFramebuffer) {
    Renderer::getInstance()->getState().bindFramebuffer(previousFramebuffer);
}

// Clears whatever framebuffer is bound now, so the target must be bound first; the argument only
// tells whether there is a depth-stencil buffer. A null colour keeps the picture and clears at
// most depth and stencil.
void GLRenderTargetGpu::clear(const RenderTarget& target, const Color4F* color, bool depthStencil,
                              float depth, int stencil) {
    GLState& state = Renderer::getInstance()->getState();
    bool scissor = state.isScissorEnabled();
    state.setScissorEnabled(false);
    GLbitfield bits = 0;
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // Skipped for a target without such a buffer. If no colour was given either, the bits stay 0
    // and glClear does nothing.
    if (depthStencil && target.depthStencil) {
        glClearDepthf(depth);
        glClearStencil(stencil);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
    state.setScissorEnabled(scissor);
}

// Binds the target just for the read and puts the previous framebuffer back, so it may be called
// in the middle of other drawing.
std::vector<uint8_t> GLRenderTargetGpu::readPixels(const RenderTarget& target) {
    unsigned int previous = bind(target);
    // readPixels gives rows top first: the picture the right way up.
    std::vector<uint8_t> pixels = Renderer::getInstance()->readPixels(0, 0, target.width, target.height);
    unbind(previous);
    return pixels;
}

} // namespace

RenderTargetGpu* RenderTargetGpu::getInstance() {
    static GLRenderTargetGpu gpu;
    return &gpu;
}

} // namespace ve
