/*
 * Makes, changes and deletes RGBA textures, keeping the set of names it has made. Both filled and
 * empty textures come from create(), which adds a name to the set only after its storage was
 * allocated. Updates, filter changes and releases skip names that are not live. When the context
 * is lost, a hook forgets the names, as they died with it.
 */
#include "engine/renderer/GLTextureGpu.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/Renderer.h"

namespace ve {

GLTextureGpu* GLTextureGpu::getInstance() {
    // Stateless apart from the live names; lives as long as the process.
    static GLTextureGpu* instance = [] {
        auto* gpu = new GLTextureGpu();
        // The hook keeps a bare pointer and is never removed, so the instance must never be
        // deleted.
        GLContext::addLostHook([gpu] { gpu->forgetAll(); });
        return gpu;
    }();
    return instance;
}

unsigned int GLTextureGpu::create(const uint8_t* rgba, int width, int height, bool antiAlias) {
    if (!GLContext::isCurrent() || width <= 0 || height <= 0) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    GLState& state = Renderer::getInstance()->getState();
    // GL may hand out the number of a deleted texture again; a stale cache entry would make the
    // bind below a no-op.
    state.forgetTexture(name);
    state.bindTexture(0, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // OpenGL ES 2 samples textures whose sides are not powers of two only with edge clamping and
    // without mipmap filters, so both settings matter for a size such as 100x60.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLint filter = antiAlias ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Drains errors left by earlier calls, so the check after the upload reports this upload
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        VE_LOGE("Texture", "upload of %dx%d failed (GL error 0x%04x)", width, height, error);
        state.forgetTexture(name);
        glDeleteTextures(1, &name);
        return 0;
    }
    m_live.insert(name);
    return name;
}

unsigned int GLTextureGpu::upload(const uint8_t* rgba, int width, int height, bool antiAlias) {
    if (!rgba) return 0;
    return create(rgba, width, height, antiAlias);
}

// The pixels are undefined until something draws or clears them, as the render target does right
// after making its framebuffer.
unsigned int GLTextureGpu::createEmpty(int width, int height, bool antiAlias) {
    return create(nullptr, width, height, antiAlias);
}

void GLTextureGpu::updateSubImage(unsigned int name, int x, int y, int width, int height,
                                  const uint8_t* rgba) {
    if (!isLive(name) || !rgba || width <= 0 || height <= 0) return;
    GLState& state = Renderer::getInstance()->getState();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    state.bindTexture(0, name);
    // Texture rows start at the top, as the picture's do, so y needs no flipping.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLTextureGpu::setFilter(unsigned int name, bool antiAlias) {
    if (!isLive(name)) return;
    Renderer::getInstance()->getState().bindTexture(0, name);
    GLint filter = antiAlias ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void GLTextureGpu::release(unsigned int name) {
    // A name that is not live, such as one already released, stops here; its number may by now
    // belong to another texture.
    if (m_live.erase(name) == 0) return;
    if (!GLContext::isCurrent()) return;
    if (Renderer::hasInstance()) Renderer::getInstance()->getState().forgetTexture(name);
    GLuint n = name;
    glDeleteTextures(1, &n);
}

} // namespace ve
