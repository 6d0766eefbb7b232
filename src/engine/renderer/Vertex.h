// The vertex layout every batched draw uses: position (x, y, z), colour (RGBA bytes) and
// texture coordinate (u, v), 24 bytes, plus the four-vertex quad that sprites fill.
#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace ve {

struct Vertex3F {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct TexCoord2F {
    float u = 0.0f;
    float v = 0.0f;
};

struct V3F_C4B_T2F {
    Vertex3F position;
    Color4B color;
    TexCoord2F texCoord;
};
static_assert(sizeof(V3F_C4B_T2F) == 24, "vertex layout must stay packed");

// Corners in the order top-left, bottom-left, top-right, bottom-right; drawn as the two
// triangles (tl, bl, tr) and (tr, bl, br).
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

} // namespace ve
