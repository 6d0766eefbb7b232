// Textured, coloured triangles in the node's space. The renderer moves them into world
// space with the model-view transform and merges consecutive commands that share
// texture, program state and blend function into one draw call.
#pragma once

#include <cstdint>

#include "engine/base/BlendFunc.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Vertex.h"

namespace ve {

class Texture;

class TrianglesCommand : public RenderCommand {
public:
    struct Triangles {
        const V3F_C4B_T2F* vertices = nullptr;
        const uint16_t* indices = nullptr;
        unsigned int vertexCount = 0;
        unsigned int indexCount = 0;
    };

    TrianglesCommand() : RenderCommand(Type::Triangles) {}

    // The vertex and index arrays are read when the queue is drawn, not copied here.
    // A texture not yet on the GPU is uploaded before the draw; null draws untextured
    // (texture name 0).
    void init(float globalZOrder, Texture* texture, ProgramState* state, const BlendFunc& blend,
              const Triangles& triangles, const Mat4& modelView, uint32_t flags = 0);
    void init(float globalZOrder, unsigned int textureName, ProgramState* state, const BlendFunc& blend,
              const Triangles& triangles, const Mat4& modelView, uint32_t flags = 0);
    // Vertices the node has already moved into world space (it does so only when it moves,
    // so a still node costs the renderer a copy instead of a transform).
    void initInWorldSpace(float globalZOrder, unsigned int textureName, ProgramState* state, const BlendFunc& blend,
                          const Triangles& triangles, uint32_t flags = 0);

    unsigned int getTextureName() const { return m_textureName; }
    ProgramState* getProgramState() const { return m_state; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    const Triangles& getTriangles() const { return m_triangles; }
    const Mat4& getModelView() const { return m_inWorldSpace ? Mat4::IDENTITY : m_modelView; }
    bool isInWorldSpace() const { return m_inWorldSpace; }
    // One quad in world space, on the shared quad indices, with a program state: what the
    // renderer can copy when it is queued (Renderer::addWorldQuadCommand).
    bool isOneWorldQuad() const { return m_oneWorldQuad; }
    uint32_t getFlags() const { return m_flags; }
    // The texture the texture name was taken from, when the command's maker says so (a
    // sprite's): quads kept for the next frame check that the name still holds.
    Texture* getSourceTexture() const { return m_sourceTexture; }
    // Equal ids may share one draw call.
    uint64_t getMaterialID() const { return m_materialId; }

protected:
    explicit TrianglesCommand(Type type) : RenderCommand(type) {}
    static unsigned int programName(const ProgramState* state) {
        return state && state->getProgram() ? state->getProgram()->getProgram() : 0;
    }
    void computeMaterial();

    unsigned int m_textureName = 0;
    ProgramState* m_state = nullptr;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    Triangles m_triangles;
    bool m_inWorldSpace = false;
    bool m_oneWorldQuad = false;
    uint32_t m_flags = 0;
    uint64_t m_materialId = 0;
    // What the material id was made from besides the members above.
    unsigned int m_materialProgram = 0;
    bool m_materialOwnValues = false;
    Texture* m_sourceTexture = nullptr;
    // Last: the batching reads the members above for every command, this one only for
    // commands in node space.
    Mat4 m_modelView;
};

} // namespace ve
