// What the renderer sent to GL for its batched draws, kept when a log is installed
// (Renderer::setDrawCallLog): every flush's vertices and indices and, for each draw call of
// it, the state it was drawn with. A benchmark replays it with plain GL to see what the
// renderer costs on top of the draw calls themselves. Custom and group commands are not
// draws of their own here; they are counted, and their effect on the state (scissor, target)
// shows in the draws after them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/renderer/GLState.h"
#include "engine/renderer/Vertex.h"

namespace ve {

struct DrawCallLog {
    struct Draw {
        unsigned int program = 0;
        float projection[16] = {};
        unsigned int texture = 0;
        unsigned int blendSrc = 0, blendDst = 0, blendEquation = 0;
        bool scissor = false;
        GLBox scissorBox;
        unsigned int indexStart = 0, indexCount = 0;
        // Uniform values of the node's own (not replayed).
        bool ownValues = false;
    };
    struct Flush {
        unsigned int framebuffer = 0;
        GLBox viewport;
        std::vector<V3F_C4B_T2F> vertices;
        std::vector<uint16_t> indices;
        std::vector<Draw> draws;
    };

    std::vector<Flush> flushes;
    unsigned int customCommands = 0;
    unsigned int groupCommands = 0;

    void clear() {
        flushes.clear();
        customCommands = groupCommands = 0;
    }
    size_t drawCount() const {
        size_t n = 0;
        for (const Flush& f : flushes) n += f.draws.size();
        return n;
    }
};

} // namespace ve
