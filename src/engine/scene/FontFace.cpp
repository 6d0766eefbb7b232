/*
 * Wraps FreeType to measure and draw single glyphs. fromBytes opens the face from memory, sets its
 * size and reads the line metrics; getMetrics and rasterise then ask drawing which face, this one
 * or the fallback, handles a code point. rasterise loads the outline, optionally grows it with the
 * stroker, renders it to coverage and passes it to blurGlyph, which runs boxPass three times. The
 * const methods still load into the face's single glyph slot and share its stroker, so one
 * FontFace must not be used by two threads at once.
 */
#include "engine/scene/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace ve {

// Each face owns its own library handle: faces are independent, may live on any thread, and
// nothing process-wide needs resetting.
struct FontFace::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
};

// Also runs for a face that fromBytes gave up on halfway, hence the null checks. The stroker and
// face go before the library they were made from, and m_bytes, a member, outlives this body and so
// the face that reads it.
FontFace::~FontFace() {
    if (!m_ft) return;
    if (m_ft->stroker) FT_Stroker_Done(m_ft->stroker);
    if (m_ft->face) FT_Done_Face(m_ft->face);
    if (m_ft->library) FT_Done_FreeType(m_ft->library);
}

std::unique_ptr<FontFace> FontFace::fromBytes(std::vector<uint8_t> bytes, float pixelSize,
                                              const std::string& nameForLog) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(pixelSize > 0) || pixelSize > 4096) {
        VE_LOGE("Font", "%s: unusable font size %g", nameForLog.c_str(), pixelSize);
        return nullptr;
    }
    if (bytes.empty()) {
        VE_LOGE("Font", "%s: no font data", nameForLog.c_str());
        return nullptr;
    }
    std::unique_ptr<FontFace> font(new FontFace());
    font->m_bytes = std::move(bytes);
    font->m_ft = std::make_unique<Handles>();
    Handles& ft = *font->m_ft;
    if (FT_Init_FreeType(&ft.library) != 0) {
        VE_LOGE("Font", "%s: FreeType did not start", nameForLog.c_str());
        return nullptr;
    }
    if (FT_New_Memory_Face(ft.library, font->m_bytes.data(), static_cast<FT_Long>(font->m_bytes.size()), 0,
                           &ft.face) != 0) {
        VE_LOGE("Font", "%s: not a font file FreeType can read", nameForLog.c_str());
        return nullptr;
    }
    // Code points are passed to FT_Get_Char_Index unchanged, which needs the Unicode character map
    // to be the active one.
    FT_Select_Charmap(ft.face, FT_ENCODING_UNICODE);
    // Sizes are given in pixels; 26.6 fixed point keeps fractional system-font sizes.
    FT_F26Dot6 size26 = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f));
    // At 72 dpi one point is one pixel, so 13.5 pixels is passed as 864. A width of 0 means the
    // same as the height.
    if (FT_Set_Char_Size(ft.face, 0, size26, 72, 72) != 0) {
        VE_LOGE("Font", "%s: size %g not available", nameForLog.c_str(), pixelSize);
        return nullptr;
    }
    // A missing stroker is not fatal: rasterise then leaves the outline out and draws the plain
    // fill.
    if (FT_Stroker_New(ft.library, &ft.stroker) != 0) ft.stroker = nullptr;
    font->m_pixelSize = pixelSize;
    const FT_Size_Metrics& m = ft.face->size->metrics;
    font->m_ascender = static_cast<float>(m.ascender) / 64.0f;
    font->m_descender = static_cast<float>(m.descender) / 64.0f;
    font->m_lineHeight = static_cast<float>(m.height) / 64.0f;
    // The descender is negative, so subtracting it adds the depth: 12 and -4 give a line height of
    // 16.
    if (font->m_lineHeight <= 0) font->m_lineHeight = font->m_ascender - font->m_descender;
    return font;
}

bool FontFace::hasGlyph(char32_t code) const {
    return FT_Get_Char_Index(m_ft->face, code) != 0 || (m_fallback && m_fallback->hasGlyph(code));
}

// The face that draws the code point: this one, else the fallback when it has the glyph.
const FontFace& FontFace::drawing(char32_t code) const {
    // When neither face has the code point this face is chosen, so its own box glyph is drawn.
    // Index 0 is FreeType's answer for a character the face lacks.
    if (m_fallback && FT_Get_Char_Index(m_ft->face, code) == 0 && m_fallback->hasGlyph(code)) return *m_fallback;
    return *this;
}

GlyphMetrics FontFace::getMetrics(char32_t code) const {
    if (&drawing(code) != this) return m_fallback->getMetrics(code);
    GlyphMetrics metrics;
    FT_UInt index = FT_Get_Char_Index(m_ft->face, code);
    metrics.found = index != 0;
    // A glyph that fails to load keeps an advance of 0, though found may already be true.
    if (FT_Load_Glyph(m_ft->face, index, FT_LOAD_DEFAULT) != 0) return metrics;
    metrics.advance = static_cast<float>(m_ft->face->glyph->advance.x) / 64.0f;
    return metrics;
}

float FontFace::getKerning(char32_t left, char32_t right) const {
    if (!FT_HAS_KERNING(m_ft->face)) return 0;
    FT_Vector delta{0, 0};
    FT_UInt a = FT_Get_Char_Index(m_ft->face, left);
    FT_UInt b = FT_Get_Char_Index(m_ft->face, right);
    // Kerning needs both glyphs in this face; a pair with one character drawn by the fallback gets
    // none.
    if (a == 0 || b == 0) return 0;
    if (FT_Get_Kerning(m_ft->face, a, b, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return static_cast<float>(delta.x) / 64.0f;
}

namespace {

// Copies a FreeType bitmap into tightly packed rows of one byte per pixel. Source rows are pitch
// bytes apart, which can be more than the width, so each row is located by pitch. In mono bitmaps
// a pixel is one bit, highest bit first: x = 10 is read from byte 1 with mask 0x20.
GlyphBitmap copyBitmap(const FT_Bitmap& bitmap, int left, int top) {
    GlyphBitmap out;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = left;
    out.top = top;
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < out.width; ++x)
                out.coverage[static_cast<size_t>(y) * out.width + x] =
                    (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            std::copy(row, row + out.width, out.coverage.begin() + static_cast<ptrdiff_t>(y) * out.width);
        }
    }
    return out;
}

} // namespace

GlyphBitmap FontFace::rasterise(char32_t code, int outlineWidth, int blur) const {
    if (&drawing(code) != this) return m_fallback->rasterise(code, outlineWidth, blur);
    FT_Face face = m_ft->face;
    FT_UInt index = FT_Get_Char_Index(face, code);
    GlyphBitmap result;
    // Embedded bitmaps are skipped because the stroker can work on outlines only.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return result;
    FT_Glyph glyph = nullptr;
    // Takes a copy out of the face's glyph slot; from here on it has to be released with
    // FT_Done_Glyph.
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return result;
    if (outlineWidth > 0 && m_ft->stroker && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The stroker's radius is in 1/64 pixel, so an outline of 2 is set as 128.
        FT_Stroker_Set(m_ft->stroker, static_cast<FT_Fixed>(outlineWidth) * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // The outside border of the stroke, filled, is the glyph grown by the width.
        FT_Glyph_StrokeBorder(&glyph, m_ft->stroker, 0, 1);
    }
    // On success the call frees the outline and puts the bitmap glyph in its place; on failure
    // glyph is still the outline. Either way the release below frees what is left.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        result = copyBitmap(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top);
    }
    FT_Done_Glyph(glyph);
    // Blurring comes last, so a shadow of outlined text spreads from the grown silhouette.
    if (blur > 0 && result.width > 0) return blurGlyph(result, blur);
    return result;
}

namespace {

// One horizontal then one vertical running-sum box pass of the given radius, in place on a
// picture that already has room for the spread.
void boxPass(std::vector<float>& pixels, int width, int height, int radius) {
    std::vector<float> line(static_cast<size_t>(std::max(width, height)));
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    // Filters count lines of length pixels; index maps a line and a position to an offset, which
    // lets the same code serve rows and columns.
    auto run = [&](int count, int length, auto index) {
        for (int c = 0; c < count; ++c) {
            float sum = 0;
            // The line is copied first because results overwrite pixels that later window
            // positions still have to subtract.
            for (int i = 0; i < length; ++i) line[i] = pixels[index(c, i)];
            // Seeds the sum with the pixels just short of the first window's right edge, which the
            // loop below adds at i = 0.
            for (int i = 0; i < std::min(radius, length); ++i) sum += line[i];
            for (int i = 0; i < length; ++i) {
                if (i + radius < length) sum += line[i + radius];
                if (i - radius - 1 >= 0) sum -= line[i - radius - 1];
                pixels[index(c, i)] = sum * scale;
            }
        }
    };
    run(height, width, [width](int row, int i) { return static_cast<size_t>(row) * width + i; });
    run(width, height, [width](int col, int i) { return static_cast<size_t>(i) * width + col; });
}

} // namespace

GlyphBitmap blurGlyph(const GlyphBitmap& source, int radius) {
    if (radius <= 0 || source.width <= 0 || source.height <= 0) return source;
    // Three box passes of radius r/3 (rounded up) spread about as far as r and look Gaussian.
    const int passRadius = std::max(1, (radius + 2) / 3);
    // Each pass can carry coverage passRadius further, so the padding holds all three. Radius 4
    // gives a pass radius of 2 and a pad of 6, turning a 20 by 20 picture into 32 by 32.
    const int pad = passRadius * 3;
    GlyphBitmap out;
    out.width = source.width + 2 * pad;
    out.height = source.height + 2 * pad;
    // The corner moves left and up by the pad so the glyph itself stays in place; top grows
    // upwards, hence the plus.
    out.left = source.left - pad;
    out.top = source.top + pad;
    std::vector<float> pixels(static_cast<size_t>(out.width) * out.height, 0.0f);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            pixels[static_cast<size_t>(y + pad) * out.width + x + pad] =
                source.coverage[static_cast<size_t>(y) * source.width + x];
    for (int i = 0; i < 3; ++i) boxPass(pixels, out.width, out.height, passRadius);
    out.coverage.resize(pixels.size());
    // Values stay floating point through the three passes and are rounded once here; the clamp
    // catches running-sum error just outside 0 to 255.
    for (size_t i = 0; i < pixels.size(); ++i)
        out.coverage[i] = static_cast<uint8_t>(std::clamp(std::lround(pixels[i]), 0L, 255L));
    return out;
}

} // namespace ve
