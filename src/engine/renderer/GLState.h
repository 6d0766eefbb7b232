// The one cache of OpenGL ES state. Every GL call of the engine that changes the program,
// texture bindings, blending, the scissor box or the viewport goes through here, so
// redundant calls are skipped and the game can ask what is currently set (a clipping
// layer saves the scissor state and puts it back afterwards).
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/BlendFunc.h"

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

    void useProgram(unsigned int program);
    unsigned int getProgram() const { return m_program; }

    // Binds a 2D texture on a unit (leaving that unit active).
    void bindTexture(int unit, unsigned int texture);
    unsigned int getBoundTexture(int unit) const;
    void activeTextureUnit(int unit);
    // Forgets a texture that is being deleted so a new one with the same name rebinds.
    void forgetTexture(unsigned int texture);

    // ONE, ZERO turns blending off.
    void setBlendFunc(unsigned int src, unsigned int dst);
    unsigned int getBlendSrc() const { return m_blendSrc; }
    unsigned int getBlendDst() const { return m_blendDst; }
    void setBlendEquation(unsigned int equation);
    unsigned int getBlendEquation() const { return m_blendEquation; }

    // Scissor, in pixels of the current render target (frame pixels on screen).
    void setScissorEnabled(bool on);
    bool isScissorEnabled() const { return m_scissorEnabled; }
    void setScissorBox(const GLBox& box);
    GLBox getScissorBox() const { return m_scissorBox; }

    void setViewport(const GLBox& box);
    GLBox getViewport() const { return m_viewport; }

    void bindArrayBuffer(unsigned int buffer);
    void bindElementBuffer(unsigned int buffer);
    void bindFramebuffer(unsigned int framebuffer);
    unsigned int getFramebuffer() const { return m_framebuffer; }

    // Enables exactly the vertex attributes in the mask (bit i = attribute i).
    void enableVertexAttributes(uint32_t mask);

private:
    unsigned int m_program = 0;
    int m_activeUnit = 0;
    std::array<unsigned int, kTextureUnits> m_textures{};
    bool m_blendEnabled = false;
    unsigned int m_blendSrc = BlendFactor::ONE;
    unsigned int m_blendDst = BlendFactor::ZERO;
    unsigned int m_blendEquation = BlendEquation::ADD;
    bool m_scissorEnabled = false;
    GLBox m_scissorBox;
    GLBox m_viewport;
    unsigned int m_arrayBuffer = 0;
    unsigned int m_elementBuffer = 0;
    unsigned int m_framebuffer = 0;
    uint32_t m_attributes = 0;
};

} // namespace ve
