#include "engine/renderer/TrianglesCommand.h"

#include <GLES2/gl2.h>

#include "engine/renderer/ProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Texture.h"

namespace ve {

void TrianglesCommand::init(float globalZOrder, GLuint textureName, ProgramState* state,
                            const BlendFunc& blend, const Triangles& triangles, const Mat4& modelView,
                            uint32_t flags) {
    initInWorldSpace(globalZOrder, textureName, state, blend, triangles, flags);
    m_modelView = modelView;
    m_inWorldSpace = false;
    m_oneWorldQuad = false;
}

void TrianglesCommand::initInWorldSpace(float globalZOrder, GLuint textureName, ProgramState* state,
                                        const BlendFunc& blend, const Triangles& triangles, uint32_t flags) {
    m_globalZOrder = globalZOrder;
    m_textureName = textureName;
    m_state = state;
    m_blend = blend;
    m_triangles = triangles;
    m_inWorldSpace = true;
    m_oneWorldQuad = triangles.vertices && triangles.vertexCount == 4 && triangles.indexCount == 6 &&
                     triangles.indices == QuadCommand::sharedIndices(1) && state;
    m_flags = flags;
    m_sourceTexture = nullptr;
    computeMaterial();
}

void TrianglesCommand::init(float globalZOrder, Texture* texture, ProgramState* state, const BlendFunc& blend,
                            const Triangles& triangles, const Mat4& modelView, uint32_t flags) {
    // getName() uploads a texture that is still on the CPU (made off-thread, say).
    init(globalZOrder, texture ? GLuint(texture->getName()) : GLuint(0), state, blend, triangles, modelView,
         flags);
}

void TrianglesCommand::computeMaterial() {
    // Texture name, program, blend factors and (only when it carries values of its own)
    // the program state: what must be equal for two commands to share a draw call.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    m_materialProgram = programName(m_state);
    m_materialOwnValues = m_state && m_state->hasOwnValues();
    mix(m_textureName);
    mix(m_materialProgram);
    mix(m_blend.src);
    mix(m_blend.dst);
    if (m_materialOwnValues) mix(reinterpret_cast<uintptr_t>(m_state));
    m_materialId = h;
}

} // namespace ve
