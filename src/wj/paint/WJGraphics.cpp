/*
 * Reads, writes and flood-fills the pixels of RGBA8 images directly in their byte buffer, and
 * keeps no state between calls. Single pixels and the fill go through one bounds-checked lookup,
 * while the two alpha passes walk the whole buffer four bytes at a time. The fill records its
 * progress in the picture itself: a pixel that has the fill colour counts as done.
 */
#include "wj/paint/WJGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/io/Image.h"

namespace {

// The bounds are checked before the cast to size_t, where a negative value would turn huge. In an
// image 100 wide, (3, 2) lies at byte (200 + 3) × 4 = 812.
uint8_t* pixelAt(ve::Image* image, int x, int y) {
    if (!image || image->isEmpty()) return nullptr;
    if (x < 0 || y < 0 || x >= image->getWidth() || y >= image->getHeight()) return nullptr;
    return image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
}

ve::Color4B colorOf(const uint8_t* p) {
    return ve::Color4B(p[0], p[1], p[2], p[3]);
}

bool sameColor(const uint8_t* p, const ve::Color4B& c) {
    return p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == c.a;
}

} // namespace

void WJGraphics::setPointColor(ve::Image* image, int x, int y, const ve::Color4B& color) {
    uint8_t* p = pixelAt(image, x, y);
    if (!p) return;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

bool WJGraphics::getPointColor(ve::Image* image, int x, int y, ve::Color4B& out) {
    const uint8_t* p = pixelAt(image, x, y);
    out = p ? colorOf(p) : ve::Color4B(0, 0, 0, 0);
    return p != nullptr;
}

void WJGraphics::setImagePointColor(ve::Image* image, int x, int y, uint32_t packed) {
    setPointColor(image, x, y, unpackColor(packed));
}

bool WJGraphics::getImagePointColor(ve::Image* image, int x, int y, ve::Color4B& out) {
    return getPointColor(image, x, y, out);
}

// A result of 0 can mean a transparent black pixel or a place outside the image; the overload with
// an out colour tells them apart.
uint32_t WJGraphics::getImagePointColor(ve::Image* image, int x, int y) {
    ve::Color4B color;
    getPointColor(image, x, y, color);
    return packColor(color);
}

uint32_t WJGraphics::packColor(const ve::Color4B& color) {
    // Each channel is widened before its shift, since an alpha of 128 or more shifted by 24 would
    // overflow an int. (255, 128, 0, 255) packs to 0xFF0080FF.
    return static_cast<uint32_t>(color.r) | static_cast<uint32_t>(color.g) << 8 |
           static_cast<uint32_t>(color.b) << 16 | static_cast<uint32_t>(color.a) << 24;
}

ve::Color4B WJGraphics::unpackColor(uint32_t packed) {
    return ve::Color4B(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff, packed >> 24);
}

bool WJGraphics::ccc4BEqual(const ve::Color4B& color, const std::vector<ve::Color4B>& list, int tolerance) {
    for (const ve::Color4B& c : list) {
        // (250, 5, 0, 255) against (255, 0, 0, 255) differs by 5 + 5 = 10, so it matches at
        // tolerance 10 but not at 9.
        int difference = std::abs(color.r - c.r) + std::abs(color.g - c.g) + std::abs(color.b - c.b) +
                         std::abs(color.a - c.a);
        if (difference <= tolerance) return true;
    }
    return false;
}

// Expects straight alpha: the image's flag is set but not tested, so a second run would darken the
// colours again. 200 at alpha 128 becomes 100.
void WJGraphics::blendAlpha(ve::Image* image) {
    if (!image || image->isEmpty()) return;
    uint8_t* p = image->getData();
    for (size_t i = 0; i < image->getDataLen(); i += 4) {
        unsigned a = p[i + 3];
        for (int c = 0; c < 3; ++c) p[i + c] = static_cast<uint8_t>(p[i + c] * a / 255);
    }
    image->setPremultipliedAlpha(true);
}

// Truncation makes the round trip lossy: 100 at alpha 128 comes back as 199, not 200. The cap
// matters where a colour exceeds its alpha: 200 at alpha 100 gives 510, which would wrap in a
// byte.
void WJGraphics::unblendAlpha(ve::Image* image) {
    if (!image || image->isEmpty()) return;
    uint8_t* p = image->getData();
    for (size_t i = 0; i < image->getDataLen(); i += 4) {
        unsigned a = p[i + 3];
        for (int c = 0; c < 3; ++c)
            p[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, p[i + c] * 255u / a));
    }
    image->setPremultipliedAlpha(false);
}

// Scanline fill: a seed fills its whole run of the row, then every run of fillable pixels
// touching it in the rows above and below gets one seed of its own.
void WJGraphics::fillColor(ve::Image* image, const ve::Vec2& seed, const ve::Color4B& fill,
                           const std::vector<ve::Color4B>& boundaries, int tolerance) {
    if (!image || image->isEmpty()) return;
    const int width = image->getWidth(), height = image->getHeight();
    auto fillable = [&](int x, int y) {
        const uint8_t* p = pixelAt(image, x, y);
        // Refusing the fill colour is what ends the fill, as painted pixels can't be taken again.
        return p && !sameColor(p, fill) && !ccc4BEqual(colorOf(p), boundaries, tolerance);
    };
    // Range-checked as floats: floor keeps −0.5 from becoming column 0, and NaN fails the
    // comparisons before any cast to int.
    float column = std::floor(seed.x), row = std::floor(seed.y);
    if (!(column >= 0 && column < width && row >= 0 && row < height)) return;
    int seedX = static_cast<int>(column), seedY = static_cast<int>(row);
    if (!fillable(seedX, seedY)) return;

    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(seedX, seedY);
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        if (!fillable(x, y)) continue; // an earlier run already took it
        int left = x, right = x;
        while (left > 0 && fillable(left - 1, y)) --left;
        while (right < width - 1 && fillable(right + 1, y)) ++right;
        for (int i = left; i <= right; ++i) setPointColor(image, i, y, fill);
        for (int row : {y - 1, y + 1}) {
            if (row < 0 || row >= height) continue;
            bool inRun = false;
            // Only the first pixel of an open run is pushed: with 2–4 and 7–8 open, the seeds are
            // 2 and 7. A run that reaches past left or right is followed to its ends when its seed
            // is popped.
            for (int i = left; i <= right; ++i) {
                bool open = fillable(i, row);
                if (open && !inRun) stack.emplace_back(i, row);
                inRun = open;
            }
        }
    }
}

void WJGraphics::fillColor(ve::Image* image, const ve::Vec2& seed, const ve::Color4B& fill,
                           const ve::Color4B& boundary, int tolerance) {
    fillColor(image, seed, fill, std::vector<ve::Color4B>{boundary}, tolerance);
}
