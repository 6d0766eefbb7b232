// What nodes hand to the renderer while the scene is visited. Commands are drawn after
// the visit, sorted by global z-order and, within one global z-order, in the order they
// were added. Nodes own their commands (usually as members) and re-initialise them every
// frame; a command must stay alive until the renderer has drawn the queue.
#pragma once

#include <cstdint>

namespace ve {

class RenderCommand {
public:
    // StagedQuads is the renderer's own: quads it copied when they were queued.
    enum class Type { Triangles, Custom, Group, StagedQuads };

    virtual ~RenderCommand() = default;

    Type getType() const { return m_type; }
    float getGlobalZOrder() const { return m_globalZOrder; }

protected:
    explicit RenderCommand(Type type) : m_type(type) {}

    Type m_type;
    float m_globalZOrder = 0.0f;
};

} // namespace ve
