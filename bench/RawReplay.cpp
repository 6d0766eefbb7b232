/*
 * Replays a recorded frame flush by flush: each flush uploads its vertices and indices into one
 * reused pair of buffers, then its draws index into them. Local copies of the GL state let draw()
 * skip calls that would change nothing, so they must match what GL holds at every step. Uniform
 * locations are looked up once, in the constructor, which keeps those queries out of draw().
 */
#include "RawReplay.h"

#include <GLES2/gl2.h>

#include <cstddef>

namespace vb {

namespace {
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Keeps a reference to the log, not a copy, so the log must outlive this object. The GL context
// has to be current here, in draw() and in the destructor.
RawReplay::RawReplay(const ve::DrawCallLog& log) : m_log(log) {
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    for (const auto& flush : log.flushes)
        for (const auto& draw : flush.draws) {
            if (m_locations.count(draw.program)) continue;
            Locations& l = m_locations[draw.program];
            l.projection = glGetUniformLocation(draw.program, "u_projection");
            l.modelView = glGetUniformLocation(draw.program, "u_modelView");
            l.mvp = glGetUniformLocation(draw.program, "u_mvp");
        }
}

RawReplay::~RawReplay() {
    glDeleteBuffers(1, &m_vbo);
    glDeleteBuffers(1, &m_ibo);
}

void RawReplay::draw(int frameWidth, int frameHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor box, so a test left on would clear only part of the frame.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frameWidth, frameHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    bool blending = true;
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    // Framebuffer 0 and scissor 0 mirror the calls above. The ~0u values stand for "not known yet"
    // and make the first draw set its texture, blend function and equation; the box of -1 likewise
    // differs from any valid one, as GL allows no negative width.
    unsigned int program = 0, texture = ~0u, src = ~0u, dst = ~0u, equation = ~0u, framebuffer = 0;
    int scissor = 0;
    ve::GLBox box{-1, -1, -1, -1};
    for (const auto& flush : m_log.flushes) {
        if (flush.framebuffer != framebuffer)
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer = flush.framebuffer);
        glViewport(flush.viewport.x, flush.viewport.y, flush.viewport.width, flush.viewport.height);
        const auto stride = GLsizei(sizeof(ve::V3F_C4B_T2F));
        // Replaces the whole store, so a flush may be larger or smaller than the one before, and
        // nothing of the previous flush remains to be indexed.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(flush.vertices.size() * sizeof(ve::V3F_C4B_T2F)),
                     flush.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(flush.indices.size() * sizeof(uint16_t)),
                     flush.indices.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ve::V3F_C4B_T2F, position)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(ve::V3F_C4B_T2F, color)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ve::V3F_C4B_T2F, texCoord)));
        for (const auto& draw : flush.draws) {
            if (draw.program != program) {
                glUseProgram(program = draw.program);
                const Locations& l = m_locations[program];
                // Vertices are in world space: the model-view is the identity, so mvp = projection.
                if (l.projection >= 0) glUniformMatrix4fv(l.projection, 1, GL_FALSE, draw.projection);
                if (l.modelView >= 0) glUniformMatrix4fv(l.modelView, 1, GL_FALSE, kIdentity);
                if (l.mvp >= 0) glUniformMatrix4fv(l.mvp, 1, GL_FALSE, draw.projection);
            }
            if (draw.texture != texture) glBindTexture(GL_TEXTURE_2D, texture = draw.texture);
            if (draw.blendSrc != src || draw.blendDst != dst) {
                // GL_ONE, GL_ZERO is how the renderer says "no blending".
                const bool on = !(draw.blendSrc == GL_ONE && draw.blendDst == GL_ZERO);
                // The switch is tracked apart from the function: going from one blended function
                // to another changes only glBlendFunc.
                if (on != blending) {
                    blending = on;
                    if (on)
                        glEnable(GL_BLEND);
                    else
                        glDisable(GL_BLEND);
                }
                glBlendFunc(src = draw.blendSrc, dst = draw.blendDst);
            }
            if (draw.blendEquation != equation) glBlendEquation(equation = draw.blendEquation);
            if (int(draw.scissor) != scissor) {
                scissor = draw.scissor;
                if (scissor)
                    glEnable(GL_SCISSOR_TEST);
                else
                    glDisable(GL_SCISSOR_TEST);
            }
            // GL keeps its box while the test is off, so box stays true across unscissored draws:
            // turning the test on again with the same box needs no glScissor.
            if (scissor && (draw.scissorBox.x != box.x || draw.scissorBox.y != box.y ||
                            draw.scissorBox.width != box.width || draw.scissorBox.height != box.height)) {
                box = draw.scissorBox;
                glScissor(box.x, box.y, box.width, box.height);
            }
            // With an index buffer bound, the pointer argument is a byte offset: indexStart 6
            // becomes 6 * 2 = 12.
            glDrawElements(GL_TRIANGLES, GLsizei(draw.indexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(size_t(draw.indexStart) * sizeof(uint16_t)));
        }
    }
}

} // namespace vb
