// A frame's logged draw calls played again with plain GL: the same vertices and indices
// uploaded the same way, each draw with its program, projection, texture, blend function and
// scissor, state set only when it changes. The least any renderer could send for that frame.
#pragma once

#include <map>

#include "engine/renderer/DrawCallLog.h"

namespace vb {

class RawReplay {
public:
    // The programs and textures of the log must still exist when draw() runs.
    explicit RawReplay(const ve::DrawCallLog& log);
    ~RawReplay();
    RawReplay(const RawReplay&) = delete;
    RawReplay& operator=(const RawReplay&) = delete;

    // Clears the frame as the renderer does and issues every logged draw (no glFinish). The
    // renderer's state cache is stale afterwards: invalidate it before it draws again.
    void draw(int frameWidth, int frameHeight);

private:
    struct Locations {
        int projection = -1, modelView = -1, mvp = -1;
    };
    const ve::DrawCallLog& m_log;
    std::map<unsigned int, Locations> m_locations;
    unsigned int m_vbo = 0, m_ibo = 0;
};

} // namespace vb
