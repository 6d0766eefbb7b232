/*
 * Turns arrays of quads into triangles commands. Both forms of init pass through quadTriangles,
 * which limits the count, views the quads as plain vertices and points at one shared index table,
 * then leave the rest to TrianglesCommand. The quads are not copied here, so the caller's array
 * must outlive the command's use.
 */
#include "engine/renderer/QuadCommand.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/renderer/Texture.h"

namespace ve {

const uint16_t* QuadCommand::sharedIndices(size_t) {
    // Built once at full size: commands of one frame keep pointers into it.
    static const std::vector<uint16_t> indices = [] {
        // 16384 quads give 98304 indices, and the last vertex they name is 65535, the largest
        // 16-bit value.
        std::vector<uint16_t> table(kMaxQuads * 6);
        writeIndices(0, kMaxQuads, table.data());
        return table;
    }();
    return indices.data();
}

namespace {

TrianglesCommand::Triangles quadTriangles(const V3F_C4B_T2F_Quad* quads, size_t& quadCount) {
    // Quads past the limit are cut off: 20000 become 16384. Two quads give 8 vertices and 12
    // indices.
    if (quadCount > QuadCommand::kMaxQuads) quadCount = QuadCommand::kMaxQuads;
    TrianglesCommand::Triangles triangles;
    // Relies on a quad being four vertices back to back with no padding, in the corner order the
    // index pattern expects.
    triangles.vertices = reinterpret_cast<const V3F_C4B_T2F*>(quads);
    triangles.indices = QuadCommand::sharedIndices(quadCount);
    triangles.vertexCount = static_cast<unsigned int>(quadCount * 4);
    triangles.indexCount = static_cast<unsigned int>(quadCount * 6);
    return triangles;
}

} // namespace

void QuadCommand::init(float globalZOrder, GLuint textureName, ProgramState* state, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad* quads, size_t quadCount, const Mat4& modelView,
                       uint32_t flags) {
    TrianglesCommand::init(globalZOrder, textureName, state, blend, quadTriangles(quads, quadCount),
                           modelView, flags);
}

void QuadCommand::initInWorldSpace(float globalZOrder, GLuint textureName, ProgramState* state,
                                   const BlendFunc& blend, const V3F_C4B_T2F_Quad* quads, size_t quadCount,
                                   uint32_t flags) {
    TrianglesCommand::initInWorldSpace(globalZOrder, textureName, state, blend,
                                       quadTriangles(quads, quadCount), flags);
}

} // namespace ve

namespace ve {

void QuadCommand::init(float globalZOrder, Texture* texture, ProgramState* state, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad* quads, size_t quadCount, const Mat4& modelView,
                       uint32_t flags) {
    // The GL name is read now; if the texture gets another name later, the command has to be
    // initialised again.
    init(globalZOrder, texture ? GLuint(texture->getName()) : GLuint(0), state, blend, quads, quadCount,
         modelView, flags);
}

} // namespace ve
