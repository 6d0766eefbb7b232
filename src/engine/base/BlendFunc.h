// A pair of blend factors with the graphics library's own numbers, so the renderer can
// hand them over unchanged and files can name them numerically.
#pragma once

namespace ve {

namespace BlendFactor {
constexpr unsigned int ZERO = 0;
constexpr unsigned int ONE = 1;
constexpr unsigned int SRC_COLOR = 0x0300;
constexpr unsigned int ONE_MINUS_SRC_COLOR = 0x0301;
constexpr unsigned int SRC_ALPHA = 0x0302;
constexpr unsigned int ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr unsigned int DST_ALPHA = 0x0304;
constexpr unsigned int ONE_MINUS_DST_ALPHA = 0x0305;
constexpr unsigned int DST_COLOR = 0x0306;
constexpr unsigned int ONE_MINUS_DST_COLOR = 0x0307;
constexpr unsigned int SRC_ALPHA_SATURATE = 0x0308;
} // namespace BlendFactor

// How the blended source and destination combine (the library's numbers again).
namespace BlendEquation {
constexpr unsigned int ADD = 0x8006;
constexpr unsigned int SUBTRACT = 0x800A;
constexpr unsigned int REVERSE_SUBTRACT = 0x800B;
} // namespace BlendEquation

struct BlendFunc {
    unsigned int src = BlendFactor::ONE;
    unsigned int dst = BlendFactor::ONE_MINUS_SRC_ALPHA;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
    static const BlendFunc DISABLE;
};

} // namespace ve
