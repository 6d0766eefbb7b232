// Where the world quads a subtree queued in one generation of the renderer's staging storage
// went: a node whose subtree queues nothing else keeps it, so that in the next generation it can
// hand the renderer those quads again instead of being visited (Renderer::replayQuads).
#pragma once

#include <cstdint>

namespace ve {

struct QuadRecording {
    // The staging generation the quads are in; 0: nothing recorded.
    uint64_t generation = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // The renderer's runs of that generation that hold them, in order.
    uint32_t firstRun = 0;
    uint32_t runCount = 0;
};

} // namespace ve
