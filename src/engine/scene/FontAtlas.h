// The glyph cache of one font face: every glyph a label has needed, rasterised once per
// style (plain, outlined, blurred) and packed on shelves into RGBA pages. Pages hold
// premultiplied white (coverage in every channel), so a glyph takes any colour from its
// vertices. Each page becomes a texture when one is asked for; glyphs added later reach the
// texture as sub-image updates.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Retained.h"
#include "engine/scene/FontFace.h"

namespace ve {

class Texture;

// Where a glyph of one style lives. page < 0: the glyph has no pixels (a space).
struct AtlasGlyph {
    int page = -1;
    int x = 0; // top-left corner in the page, pixels
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0; // picture's top-left relative to the pen on the baseline, y up
    int top = 0;
};

class FontAtlas {
public:
    static constexpr int kPageSize = 512;
    static constexpr int kPadding = 2; // empty pixels around a glyph, for linear filtering

    explicit FontAtlas(std::unique_ptr<FontFace> face);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    const FontFace& getFace() const { return *m_face; }

    // Pen advance of a code point in pixels (a code point the face lacks advances like the
    // box glyph drawn in its place).
    float getAdvance(char32_t code);

    // The glyph in the given style, rasterised and packed on first use.
    const AtlasGlyph& getGlyph(char32_t code, int outlineWidth = 0, int blur = 0);

    int getPageCount() const { return static_cast<int>(m_pages.size()); }
    int getPageWidth(int page) const { return m_pages[page].width; }
    int getPageHeight(int page) const { return m_pages[page].height; }
    // RGBA8, rows top first.
    const std::vector<uint8_t>& getPagePixels(int page) const { return m_pages[page].pixels; }

    // The page's texture, created on first call and brought up to date with glyphs added
    // since. Null when no texture can be made (the page pixels stay valid).
    Texture* getPageTexture(int page);
    size_t getGlyphCount() const { return m_glyphs.size(); }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int usedWidth = 0;
    };
    struct Page {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int usedHeight = 0;
        Retained<Texture> texture;
        // Rectangles packed since the texture was last brought up to date.
        std::vector<AtlasGlyph> pending;
    };

    bool place(Page& page, int width, int height, int& x, int& y);
    AtlasGlyph pack(const GlyphBitmap& bitmap);
    void uploadPending(Page& page);

    std::unique_ptr<FontFace> m_face;
    std::vector<Page> m_pages;
    std::unordered_map<uint64_t, AtlasGlyph> m_glyphs;
    std::unordered_map<char32_t, float> m_advances;
};

} // namespace ve
