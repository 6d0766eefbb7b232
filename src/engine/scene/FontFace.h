// One TrueType face at one pixel size, rasterised with FreeType. Gives line metrics, glyph
// advances and kerning for layout, and coverage bitmaps of a glyph as a plain fill, as the
// fill grown by an outline of a given width, or either of those blurred for soft shadows.
// CPU only: the glyph atlas turns the bitmaps into textures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ve {

struct GlyphMetrics {
    bool found = false; // false: the face has no glyph for the code point
    float advance = 0;  // pen advance in pixels
};

// An 8-bit coverage picture of one glyph, top row first. left/top place the picture's
// top-left corner relative to the pen position on the baseline (top grows upwards).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The bytes of a .ttf/.otf file at a size in pixels (fractions allowed). Null, with a log
    // line, when the bytes are not a font or the size is not positive.
    static std::unique_ptr<FontFace> fromBytes(std::vector<uint8_t> bytes, float pixelSize,
                                               const std::string& nameForLog);

    float getPixelSize() const { return m_pixelSize; }
    float getAscender() const { return m_ascender; }
    float getDescender() const { return m_descender; } // negative: below the baseline
    float getLineHeight() const { return m_lineHeight; }

    // A face that draws the code points this one lacks (a script the face does not cover);
    // line metrics stay this face's.
    void setFallback(std::unique_ptr<FontFace> fallback) { m_fallback = std::move(fallback); }
    const FontFace* getFallback() const { return m_fallback.get(); }

    bool hasGlyph(char32_t code) const;
    GlyphMetrics getMetrics(char32_t code) const;
    float getKerning(char32_t left, char32_t right) const;

    // outlineWidth > 0 grows the glyph by that many pixels on every side (the outline's
    // silhouette, fill included); blur > 0 then spreads it with a box blur of that radius
    // run three times (close to a Gaussian). A missing glyph renders the face's box glyph.
    GlyphBitmap rasterise(char32_t code, int outlineWidth, int blur) const;

private:
    FontFace() = default;
    const FontFace& drawing(char32_t code) const;

    std::vector<uint8_t> m_bytes; // FreeType reads the face from this memory for its lifetime
    struct Handles;
    std::unique_ptr<Handles> m_ft;
    float m_pixelSize = 0;
    float m_ascender = 0;
    float m_descender = 0;
    float m_lineHeight = 0;
    std::unique_ptr<FontFace> m_fallback;
};

// Spreads a coverage picture by `radius` pixels (the picture grows by radius on every side).
GlyphBitmap blurGlyph(const GlyphBitmap& source, int radius);

} // namespace ve
