/*
 * Rasterises glyphs on demand and packs them into page bitmaps kept in memory, with textures made
 * from those pages later. getGlyph looks up a key of code point and style; on a miss it
 * rasterises, and pack finds a cell through place and writes the pixels. Glyphs packed after a
 * page has its texture wait in the page's pending list until getPageTexture is next called, so a
 * caller should fetch its glyphs first and the texture afterwards.
 */
#include "engine/scene/FontAtlas.h"

#include <algorithm>

#include "engine/renderer/Texture.h"

namespace ve {

namespace {

// Code point in the low 32 bits, outline in the next 16, blur in the top 16: 0x41 with outline 2
// and blur 3 gives 0x0003000200000041. The clamp stops a style value from spilling into its
// neighbour's bits.
uint64_t glyphKey(char32_t code, int outlineWidth, int blur) {
    const uint64_t outline = static_cast<uint64_t>(std::clamp(outlineWidth, 0, 0xffff));
    const uint64_t soft = static_cast<uint64_t>(std::clamp(blur, 0, 0xffff));
    return static_cast<uint64_t>(code) | (outline << 32) | (soft << 48);
}

} // namespace

FontAtlas::FontAtlas(std::unique_ptr<FontFace> face) : m_face(std::move(face)) {}

FontAtlas::~FontAtlas() = default;

float FontAtlas::getAdvance(char32_t code) {
    auto found = m_advances.find(code);
    if (found != m_advances.end()) return found->second;
    // Advances are cached by code point alone, since outline and blur do not change how far the
    // pen moves.
    const float advance = m_face->getMetrics(code).advance;
    m_advances.emplace(code, advance);
    return advance;
}

const AtlasGlyph& FontAtlas::getGlyph(char32_t code, int outlineWidth, int blur) {
    const uint64_t key = glyphKey(code, outlineWidth, blur);
    auto found = m_glyphs.find(key);
    if (found != m_glyphs.end()) return found->second;
    GlyphBitmap bitmap = m_face->rasterise(code, std::max(0, outlineWidth), std::max(0, blur));
    // Glyphs without pixels are stored too, so a space is rasterised once. The returned reference
    // stays valid as the map grows, because unordered_map does not move its elements on a rehash.
    return m_glyphs.emplace(key, pack(bitmap)).first->second;
}

// Shelf packing: a glyph goes on the first shelf that is tall enough without wasting much
// height, else on a new shelf below, else on a new page.
bool FontAtlas::place(Page& page, int width, int height, int& x, int& y) {
    for (Shelf& shelf : page.shelves) {
        // A shelf 40 high takes cells from 28 to 40: 28 * 4 = 112 is not below 40 * 3 - 8 = 112,
        // but 27 * 4 = 108 is. The 8 loosens the limit for low shelves.
        if (height > shelf.height || height * 4 < shelf.height * 3 - 8) continue;
        if (shelf.usedWidth + width > page.width) continue;
        x = shelf.usedWidth;
        y = shelf.y;
        shelf.usedWidth += width;
        return true;
    }
    // On failure x and y are left untouched and no shelf is added, so pack can go on to the next
    // page.
    if (page.usedHeight + height > page.height || width > page.width) return false;
    page.shelves.push_back(Shelf{page.usedHeight, height, width});
    x = 0;
    y = page.usedHeight;
    page.usedHeight += height;
    return true;
}

AtlasGlyph FontAtlas::pack(const GlyphBitmap& bitmap) {
    AtlasGlyph glyph;
    glyph.left = bitmap.left;
    glyph.top = bitmap.top;
    if (bitmap.width <= 0 || bitmap.height <= 0) return glyph;
    // The cell includes padding on both sides: a 30 by 40 glyph takes 34 by 44, and its own pixels
    // start 2 in from the cell's corner. The padding keeps the zeros the page was filled with.
    const int cellWidth = bitmap.width + 2 * kPadding;
    const int cellHeight = bitmap.height + 2 * kPadding;
    int x = 0, y = 0;
    int pageIndex = -1;
    for (size_t i = 0; i < m_pages.size() && pageIndex < 0; ++i)
        if (place(m_pages[i], cellWidth, cellHeight, x, y)) pageIndex = static_cast<int>(i);
    if (pageIndex < 0) {
        // Glyphs larger than a standard page (huge sizes) get a page of their own size.
        Page page;
        page.width = std::max(kPageSize, cellWidth);
        page.height = std::max(kPageSize, cellHeight);
        page.pixels.assign(static_cast<size_t>(page.width) * page.height * 4, 0);
        m_pages.push_back(std::move(page));
        pageIndex = static_cast<int>(m_pages.size()) - 1;
        // Cannot fail: the page is empty and at least as large as the cell.
        place(m_pages.back(), cellWidth, cellHeight, x, y);
    }
    Page& page = m_pages[pageIndex];
    glyph.page = pageIndex;
    glyph.x = x + kPadding;
    glyph.y = y + kPadding;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    for (int row = 0; row < bitmap.height; ++row) {
        uint8_t* out = &page.pixels[(static_cast<size_t>(glyph.y + row) * page.width + glyph.x) * 4];
        const uint8_t* in = &bitmap.coverage[static_cast<size_t>(row) * bitmap.width];
        for (int col = 0; col < bitmap.width; ++col, out += 4) out[0] = out[1] = out[2] = out[3] = in[col];
    }
    // Without a texture nothing is queued, because the first upload sends the whole page.
    if (page.texture) page.pending.push_back(glyph);
    return glyph;
}

Texture* FontAtlas::getPageTexture(int index) {
    if (index < 0 || index >= getPageCount()) return nullptr;
    Page& page = m_pages[static_cast<size_t>(index)];
    if (page.texture) {
        uploadPending(page);
        return page.texture;
    }
    auto* texture = new Texture();
    if (!texture->initWithData(page.pixels.data(), page.width, page.height, true)) {
        // The page keeps no texture after a failure, so the next call tries again.
        texture->release();
        return nullptr;
    }
    page.texture = texture;
    texture->release(); // the page holds it now
    page.pending.clear();
    return texture;
}

// Glyphs packed after the texture was made reach it one rectangle at a time.
void FontAtlas::uploadPending(Page& page) {
    std::vector<uint8_t> rows;
    for (const AtlasGlyph& glyph : page.pending) {
        // The glyph's rows lie a page width apart in the page, so they are copied into a tight
        // buffer before the upload.
        rows.resize(static_cast<size_t>(glyph.width) * glyph.height * 4);
        for (int row = 0; row < glyph.height; ++row) {
            const uint8_t* from =
                &page.pixels[(static_cast<size_t>(glyph.y + row) * page.width + glyph.x) * 4];
            std::copy(from, from + glyph.width * 4,
                      rows.begin() + static_cast<ptrdiff_t>(row) * glyph.width * 4);
        }
        page.texture->updateSubImage(glyph.x, glyph.y, glyph.width, glyph.height, rows.data());
    }
    page.pending.clear();
}

} // namespace ve
