// Moving batched vertices by a model-view transform on the CPU, as the renderer and the nodes
// that keep their corners in world space do.
#pragma once

#include "engine/base/Mat4.h"
#include "engine/renderer/Vertex.h"

namespace ve {

// out[i] = in[i] with its position moved by `m`; `in` and `out` may be the same array.
inline void transformVertices(const Mat4& m, const V3F_C4B_T2F* in, unsigned int count, V3F_C4B_T2F* out) {
    // Copied out first: `out` holds floats too, so the compiler would otherwise read the
    // matrix again after every store.
    const float a = m.m[0], b = m.m[1], c = m.m[2], e = m.m[4], f = m.m[5], g = m.m[6];
    const float i = m.m[8], j = m.m[9], k = m.m[10], x = m.m[12], y = m.m[13], z = m.m[14];
    for (unsigned int n = 0; n < count; ++n) {
        const V3F_C4B_T2F v = in[n];
        out[n].position.x = a * v.position.x + e * v.position.y + i * v.position.z + x;
        out[n].position.y = b * v.position.x + f * v.position.y + j * v.position.z + y;
        out[n].position.z = c * v.position.x + g * v.position.y + k * v.position.z + z;
        out[n].color = v.color;
        out[n].texCoord = v.texCoord;
    }
}

} // namespace ve
