// The four-vertex form of the triangles command: one or more quads (sprites, tiles).
// Indices come from a shared table, so nodes only keep their quads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/renderer/TrianglesCommand.h"

namespace ve {

class QuadCommand : public TrianglesCommand {
public:
    static constexpr size_t kMaxQuads = 16384; // 65536 vertices, the limit of 16-bit indices

    QuadCommand() : TrianglesCommand(Type::Triangles) {}

    void init(float globalZOrder, Texture* texture, ProgramState* state, const BlendFunc& blend,
              const V3F_C4B_T2F_Quad* quads, size_t quadCount, const Mat4& modelView, uint32_t flags = 0);
    void init(float globalZOrder, unsigned int textureName, ProgramState* state, const BlendFunc& blend,
              const V3F_C4B_T2F_Quad* quads, size_t quadCount, const Mat4& modelView, uint32_t flags = 0);

    // Quads already in world space (see TrianglesCommand::initInWorldSpace).
    void initInWorldSpace(float globalZOrder, unsigned int textureName, ProgramState* state, const BlendFunc& blend,
                          const V3F_C4B_T2F_Quad* quads, size_t quadCount, uint32_t flags = 0);

    // One quad in world space of `texture`, whose GL name is textureName (see
    // getSourceTexture).
    void initWorldQuad(float globalZOrder, Texture* texture, unsigned int textureName, ProgramState* state,
                       const BlendFunc& blend, const V3F_C4B_T2F_Quad* quad) {
        initInWorldSpace(globalZOrder, textureName, state, blend, quad, 1);
        m_sourceTexture = texture;
    }

    // True when initInWorldSpace with these, one quad and no flags would leave the command
    // as it is (its program state's program and values included): a node that draws the
    // same as last frame can queue the command again without making it anew. `state` is
    // not null.
    bool isWorldQuadWith(float globalZOrder, unsigned int textureName, const ProgramState* state,
                         const BlendFunc& blend, const V3F_C4B_T2F_Quad* quad) const {
        return m_oneWorldQuad && m_triangles.vertices == reinterpret_cast<const V3F_C4B_T2F*>(quad) &&
               m_globalZOrder == globalZOrder && m_textureName == textureName && m_state == state &&
               m_blend == blend && m_flags == 0 && m_materialProgram == programName(state) &&
               m_materialOwnValues == (state && state->hasOwnValues());
    }

    // Indices of quadCount quads: (0, 1, 2, 3, 2, 1) + 4 × i.
    static const uint16_t* sharedIndices(size_t quadCount);
    // The same pattern for `quads` quads whose first vertex is `base`, written to `out`.
    static void writeIndices(uint16_t base, size_t quads, uint16_t* out) {
        for (size_t q = 0; q < quads; ++q, base = static_cast<uint16_t>(base + 4), out += 6) {
            out[0] = base;
            out[1] = static_cast<uint16_t>(base + 1);
            out[2] = static_cast<uint16_t>(base + 2);
            out[3] = static_cast<uint16_t>(base + 3);
            out[4] = static_cast<uint16_t>(base + 2);
            out[5] = static_cast<uint16_t>(base + 1);
        }
    }
};

} // namespace ve
