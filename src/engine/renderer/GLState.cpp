/*
 * Compares each requested value with the cached one and calls GL only when they differ, recording
 * the new value as it does. This works only while the cache matches GL, so a change made with a
 * direct GL call can make a later setter skip work that is needed. After such changes invalidate()
 * reads the state back from GL. Texture units outside the cached range are ignored.
 */
#include "engine/renderer/GLState.h"

#include <GLES2/gl2.h>

namespace ve {

namespace {
GLint readInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLBox readBox(GLenum name) {
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(name, v);
    return GLBox{v[0], v[1], v[2], v[3]};
}
} // namespace

void GLState::invalidate() {
    m_program = static_cast<GLuint>(readInt(GL_CURRENT_PROGRAM));
    // GL reports the unit as an enum, so GL_TEXTURE3 becomes 3. It is read before the loop, which
    // has to switch units to query each binding, and is restored after it; a unit beyond the
    // cached ones falls back to 0.
    GLint active = readInt(GL_ACTIVE_TEXTURE) - GL_TEXTURE0;
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        m_textures[unit] = static_cast<GLuint>(readInt(GL_TEXTURE_BINDING_2D));
    }
    m_activeUnit = (active >= 0 && active < kTextureUnits) ? active : 0;
    glActiveTexture(GL_TEXTURE0 + m_activeUnit);
    m_blendEnabled = glIsEnabled(GL_BLEND) == GL_TRUE;
    m_blendSrc = static_cast<GLenum>(readInt(GL_BLEND_SRC_RGB));
    m_blendDst = static_cast<GLenum>(readInt(GL_BLEND_DST_RGB));
    // Disabled blending is cached as ONE, ZERO whatever function GL still holds, the same form
    // setBlendFunc() uses. The next real blend function then differs from the cache and is sent.
    if (!m_blendEnabled) {
        m_blendSrc = GL_ONE;
        m_blendDst = GL_ZERO;
    }
    m_blendEquation = static_cast<GLenum>(readInt(GL_BLEND_EQUATION_RGB));
    m_scissorEnabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    m_scissorBox = readBox(GL_SCISSOR_BOX);
    m_viewport = readBox(GL_VIEWPORT);
    m_arrayBuffer = static_cast<GLuint>(readInt(GL_ARRAY_BUFFER_BINDING));
    m_elementBuffer = static_cast<GLuint>(readInt(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    m_framebuffer = static_cast<GLuint>(readInt(GL_FRAMEBUFFER_BINDING));
    // Attribute enables cannot be read cheaply in one go; start from a known state.
    for (int i = 0; i < 8; ++i) glDisableVertexAttribArray(i);
    m_attributes = 0;
}

void GLState::useProgram(GLuint program) {
    if (program == m_program) return;
    m_program = program;
    glUseProgram(program);
}

void GLState::activeTextureUnit(int unit) {
    if (unit < 0 || unit >= kTextureUnits || unit == m_activeUnit) return;
    m_activeUnit = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
}

// The unit becomes active even if the texture is already bound there, because callers go on with
// glTexParameteri or glTexSubImage2D, which act on the active unit.
void GLState::bindTexture(int unit, GLuint texture) {
    if (unit < 0 || unit >= kTextureUnits) return;
    activeTextureUnit(unit);
    if (m_textures[unit] == texture) return;
    m_textures[unit] = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

GLuint GLState::getBoundTexture(int unit) const {
    if (unit < 0 || unit >= kTextureUnits) return 0;
    return m_textures[unit];
}

void GLState::forgetTexture(GLuint texture) {
    for (auto& bound : m_textures)
        if (bound == texture) bound = static_cast<GLuint>(-1);
}

// The enable switch and the function are cached separately. Going from ONE, ZERO to SRC_ALPHA, ONE
// enables blending and sets the function; going on to ONE, ONE only sets the function.
void GLState::setBlendFunc(GLenum src, GLenum dst) {
    bool enable = !(src == GL_ONE && dst == GL_ZERO);
    if (enable != m_blendEnabled) {
        m_blendEnabled = enable;
        if (enable)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
    if (src == m_blendSrc && dst == m_blendDst) return;
    m_blendSrc = src;
    m_blendDst = dst;
    if (enable)
        glBlendFunc(src, dst);
    else
        glBlendFunc(GL_ONE, GL_ZERO);
}

void GLState::setBlendEquation(GLenum equation) {
    if (equation == m_blendEquation) return;
    m_blendEquation = equation;
    glBlendEquation(equation);
}

void GLState::setScissorEnabled(bool on) {
    if (on == m_scissorEnabled) return;
    m_scissorEnabled = on;
    if (on)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

void GLState::setScissorBox(const GLBox& box) {
    // glScissor rejects negative sizes, which would leave the cache holding a box GL never took. A
    // width of -5 becomes 0, which clips everything. Clamping before the comparison also lets a
    // repeated negative box be skipped.
    GLBox clamped = box;
    if (clamped.width < 0) clamped.width = 0;
    if (clamped.height < 0) clamped.height = 0;
    if (clamped == m_scissorBox) return;
    m_scissorBox = clamped;
    glScissor(clamped.x, clamped.y, clamped.width, clamped.height);
}

void GLState::setViewport(const GLBox& box) {
    if (box == m_viewport) return;
    m_viewport = box;
    glViewport(box.x, box.y, box.width, box.height);
}

void GLState::bindArrayBuffer(GLuint buffer) {
    if (buffer == m_arrayBuffer) return;
    m_arrayBuffer = buffer;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GLState::bindElementBuffer(GLuint buffer) {
    if (buffer == m_elementBuffer) return;
    m_elementBuffer = buffer;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

void GLState::bindFramebuffer(GLuint framebuffer) {
    if (framebuffer == m_framebuffer) return;
    m_framebuffer = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GLState::enableVertexAttributes(uint32_t mask) {
    // XOR leaves only the attributes that must change. From 0b0011 to 0b0110 it gives 0b0101:
    // attribute 0 is disabled, attribute 2 enabled and attribute 1 left alone.
    uint32_t changed = mask ^ m_attributes;
    for (int i = 0; changed; ++i, changed >>= 1) {
        if (!(changed & 1u)) continue;
        if (mask & (1u << i))
            glEnableVertexAttribArray(i);
        else
            glDisableVertexAttribArray(i);
    }
    m_attributes = mask;
}

} // namespace ve
