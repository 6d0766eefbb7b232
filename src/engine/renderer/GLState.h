// The one cache of OpenGL ES state. Every GL call of the engine that changes the program,
// texture bindings, blending, the scissor box or the viewport goes through here, so
// redundant calls are skipped and the game can ask what is currently set (a clipping
// layer saves the scissor state and puts it back afterwards).
#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>

namespace ve {

struct GLBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const GLBox& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const GLBox& o) const { return !(*this == o); }
};

class GLState {
public:
    static constexpr int kTextureUnits = 8;

    // Forgets everything cached and reads the real state back (after a context was made,
    // or after foreign code touched GL directly).
    void invalidate();

    void useProgram(GLuint program);
    GLuint getProgram() const { return m_program; }

    // Binds a 2D texture on a unit (leaving that unit active).
    void bindTexture(int unit, GLuint texture);
    GLuint getBoundTexture(int unit) const;
    void activeTextureUnit(int unit);
    // Forgets a texture that is being deleted so a new one with the same name rebinds.
    void forgetTexture(GLuint texture);

    // src == GL_ONE && dst == GL_ZERO turns blending off.
    void setBlendFunc(GLenum src, GLenum dst);
    GLenum getBlendSrc() const { return m_blendSrc; }
    GLenum getBlendDst() const { return m_blendDst; }
    void setBlendEquation(GLenum equation);
    GLenum getBlendEquation() const { return m_blendEquation; }

    // Scissor, in pixels of the current render target (frame pixels on screen).
    void setScissorEnabled(bool on);
    bool isScissorEnabled() const { return m_scissorEnabled; }
    void setScissorBox(const GLBox& box);
    GLBox getScissorBox() const { return m_scissorBox; }

    void setViewport(const GLBox& box);
    GLBox getViewport() const { return m_viewport; }

    void bindArrayBuffer(GLuint buffer);
    void bindElementBuffer(GLuint buffer);
    void bindFramebuffer(GLuint framebuffer);
    GLuint getFramebuffer() const { return m_framebuffer; }

    // Enables exactly the vertex attributes in the mask (bit i = attribute i).
    void enableVertexAttributes(uint32_t mask);

private:
    GLuint m_program = 0;
    int m_activeUnit = 0;
    std::array<GLuint, kTextureUnits> m_textures{};
    bool m_blendEnabled = false;
    GLenum m_blendSrc = GL_ONE;
    GLenum m_blendDst = GL_ZERO;
    GLenum m_blendEquation = GL_FUNC_ADD;
    bool m_scissorEnabled = false;
    GLBox m_scissorBox;
    GLBox m_viewport;
    GLuint m_arrayBuffer = 0;
    GLuint m_elementBuffer = 0;
    GLuint m_framebuffer = 0;
    uint32_t m_attributes = 0;
};

} // namespace ve
