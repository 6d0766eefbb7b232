// WJGraphics: pixel operations on decoded RGBA8 images (rows from the top, pixel (x, y) at
// byte (x + y × width) × 4): single pixel reads and writes, alpha premultiply and
// unpremultiply, and a scanline flood fill bounded by boundary colours with a tolerance, for
// colouring-book pictures. A packed colour is r + g × 2^8 + b × 2^16 + a × 2^24.
//
// Pixels outside the image read as 0 and are never written. The fill works with its own
// stack, so a region of any size fills without deep recursion.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace ve {
class Image;
}

class WJGraphics {
public:
    static void setPointColor(ve::Image* image, int x, int y, const ve::Color4B& color);
    // False (out all 0) outside the image.
    static bool getPointColor(ve::Image* image, int x, int y, ve::Color4B& out);
    static void setImagePointColor(ve::Image* image, int x, int y, uint32_t packed);
    static bool getImagePointColor(ve::Image* image, int x, int y, ve::Color4B& out);
    static uint32_t getImagePointColor(ve::Image* image, int x, int y);

    static uint32_t packColor(const ve::Color4B& color);
    static ve::Color4B unpackColor(uint32_t packed);

    // True when some colour of the list differs from `color` by at most `tolerance`, summed
    // over the four channels.
    static bool ccc4BEqual(const ve::Color4B& color, const std::vector<ve::Color4B>& list, int tolerance);

    // Colours × alpha ÷ 255 (truncated).
    static void blendAlpha(ve::Image* image);
    // Colours × 255 ÷ alpha (truncated, at most 255); a pixel of alpha 0 becomes colour 0.
    static void unblendAlpha(ve::Image* image);

    // Fills the region around the seed: every connected pixel (four neighbours) that is not
    // already the fill colour and matches no boundary colour, up to the image's border. A
    // seed outside the image or on a boundary colour fills nothing.
    static void fillColor(ve::Image* image, const ve::Vec2& seed, const ve::Color4B& fill,
                          const std::vector<ve::Color4B>& boundaries, int tolerance);
    static void fillColor(ve::Image* image, const ve::Vec2& seed, const ve::Color4B& fill,
                          const ve::Color4B& boundary, int tolerance);
};
