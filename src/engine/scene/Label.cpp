/*
 * Turns a string and a font into coloured, textured quads and hands them to the renderer. Setters
 * that affect geometry end in relayout, which places the glyphs through layoutText, sorts them,
 * builds the quads and groups them into runs that share a layer and a page. Setters that affect
 * only colour or blending call rebuildColors, which rewrites the vertex colours and leaves
 * positions alone. m_glyphs and m_quads run in parallel, index by index, and draw issues one
 * command per run. m_kind selects whether glyphs come from m_atlas or from the bitmap font and its
 * retained pages.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/BitmapFontCache.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontAtlasCache.h"

namespace ve {

namespace {

// Compares the end of the name without regard to case, so the suffixes passed in must be lower
// case.
bool isFontFileName(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        const size_t n = std::char_traits<char>::length(suffix);
        if (name.size() < n) return false;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF.
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != suffix[i])
                return false;
        return true;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc");
}

// Multiplies two bytes as fractions of 255, rounding to nearest. A factor of 255 leaves the value
// as it is; 128 by 128 gives (16384 + 127) / 255 = 64.
uint8_t scaleByte(uint8_t value, uint8_t factor) {
    return static_cast<uint8_t>((value * factor + 127) / 255);
}

} // namespace

Label::Label() = default;

// Balances the retain that setBitmapFontFile takes on each page; the atlas and the bitmap font are
// shared pointers and let go by themselves.
Label::~Label() {
    for (Texture* page : m_bitmapPages)
        if (page) page->release();
}

Label* Label::create() {
    auto* label = new Label();
    return created(label, label->init());
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

// Writes the fields directly instead of calling the setters, so the finished set of values needs
// just one further layout.
Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    Label* label = create();
    if (!label) return nullptr;
    label->m_systemFontName = fontName;
    // A zero, negative or NaN size fails the comparison and falls back to the default.
    label->m_systemFontSize = fontSize > 0 ? fontSize : kDefaultSystemFontSize;
    label->m_maxWidth = std::max(0.0f, dimensions.width);
    label->m_boxHeight = std::max(0.0f, dimensions.height);
    label->m_hAlign = hAlign;
    label->m_vAlign = vAlign;
    label->m_text = text;
    label->m_codes = decodeUtf8(text);
    // init has already run a layout and may have stored an atlas for the default size.
    // layoutTrueType looks up a font only while m_atlas is empty, so without this reset the new
    // name and size would have no effect.
    label->m_atlas.reset();
    label->relayout();
    return label;
}

Label* Label::createWithTrueType(const std::string& text, const std::string& fontFile, int fontSize,
                                 const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    Label* label = create();
    if (!label) return nullptr;
    label->m_maxWidth = std::max(0.0f, dimensions.width);
    label->m_boxHeight = std::max(0.0f, dimensions.height);
    label->m_hAlign = hAlign;
    label->m_vAlign = vAlign;
    label->m_text = text;
    label->m_codes = decodeUtf8(text);
    // Text, box and alignment are set before this call because it runs the layout that uses them.
    if (!label->setTrueTypeConfig(TrueTypeConfig{fontFile, fontSize})) return nullptr;
    return label;
}

Label* Label::createWithBitmapFont(const std::string& fntFile, const std::string& text, TextHAlign hAlign,
                                   float maxLineWidth, const Vec2& imageOffset) {
    Label* label = create();
    if (!label) return nullptr;
    label->m_hAlign = hAlign;
    label->m_maxWidth = std::max(0.0f, maxLineWidth);
    label->m_text = text;
    label->m_codes = decodeUtf8(text);
    if (!label->setBitmapFontFile(fntFile, imageOffset)) return nullptr;
    return label;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    m_codes = decodeUtf8(text);
    relayout();
}

// The bitmap font and its pages stay held after the switch; m_kind alone stops them being used.
// Resetting the atlas makes the next layout look the font up again.
void Label::setSystemFontName(const std::string& name) {
    m_systemFontName = name;
    m_kind = FontKind::System;
    m_atlas.reset();
    relayout();
}

void Label::setSystemFontSize(float size) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(size > 0)) return;
    m_systemFontSize = size;
    m_kind = FontKind::System;
    m_atlas.reset();
    relayout();
}

// Gives an empty string for a name without a font file suffix; layoutTrueType then does not count
// a failed lookup as a missing file.
std::string Label::resolveSystemFontFile() const {
    if (!isFontFileName(m_systemFontName)) return "";
    return FileUtils::getInstance()->fullPathForFilename(m_systemFontName);
}

bool Label::setTrueTypeConfig(const TrueTypeConfig& config) {
    if (config.fontSize <= 0) {
        VE_LOGW("Label", "font %s: size %d is not usable", config.fontFilePath.c_str(), config.fontSize);
        return false;
    }
    // The atlas is fetched before any member changes, so a failure leaves the current font fully
    // in place.
    auto atlas =
        FontAtlasCache::getInstance()->getAtlas(config.fontFilePath, static_cast<float>(config.fontSize));
    if (!atlas) {
        VE_LOGW("Label", "font %s cannot be used; the label keeps its font", config.fontFilePath.c_str());
        return false;
    }
    m_trueType = config;
    m_kind = FontKind::TrueType;
    m_atlas = std::move(atlas);
    relayout();
    return true;
}

// Gathers all pages in a local list and commits only once each has loaded. On a missing page the
// ones already gathered are released and the label stays as it was.
bool Label::setBitmapFontFile(const std::string& fntFile, const Vec2& imageOffset) {
    LoadedBitmapFont loaded = BitmapFontCache::getInstance()->getFont(fntFile);
    if (!loaded.font) return false;
    std::vector<Texture*> pages;
    for (const std::string& page : loaded.font->pages) {
        Texture* texture = TextureCache::getInstance()->addImage(loaded.folder + page);
        if (!texture) {
            VE_LOGW("Label", "bitmap font %s: page %s cannot be read", fntFile.c_str(), page.c_str());
            for (Texture* t : pages) t->release();
            return false;
        }
        texture->retain();
        pages.push_back(texture);
    }
    // The new pages were retained above, before the old ones are released here, so a texture found
    // in both sets cannot drop to zero references in between.
    for (Texture* old : m_bitmapPages) old->release();
    m_bitmapPages = std::move(pages);
    m_bitmap = loaded.font;
    m_bitmapFile = fntFile;
    m_imageOffset = imageOffset;
    m_kind = FontKind::Bitmap;
    m_atlas.reset();
    relayout();
    return true;
}

// The text colour lives only in the vertices, so no new layout is needed.
void Label::setTextColor(const Color4B& color) {
    m_textColor = color;
    rebuildColors();
}

void Label::setDimensions(float width, float height) {
    m_maxWidth = std::max(0.0f, width);
    m_boxHeight = std::max(0.0f, height);
    relayout();
}

void Label::setHorizontalAlignment(TextHAlign align) {
    setAlignment(align, m_vAlign);
}
void Label::setVerticalAlignment(TextVAlign align) {
    setAlignment(m_hAlign, align);
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    m_hAlign = h;
    m_vAlign = v;
    relayout();
}

void Label::setLineHeight(float height) {
    m_lineHeight = std::max(0.0f, height);
    relayout();
}

// An explicit height wins, then the font's own; with no font loaded the answer is 0.
float Label::getLineHeight() const {
    if (m_lineHeight > 0) return m_lineHeight;
    if (m_kind == FontKind::Bitmap) return m_bitmap ? static_cast<float>(m_bitmap->lineHeight) : 0;
    return m_atlas ? m_atlas->getFace().getLineHeight() : 0;
}

// Needs a full layout because the outline is a separate set of quads whose pictures depend on the
// width.
void Label::setOutline(const Color4B& color, int width) {
    m_outlineColor = color;
    m_outlineWidth = std::max(0, width);
    relayout();
}

void Label::setShadow(const Color4B& color, const Size& offset, int blur) {
    m_shadow = true;
    m_shadowColor = color;
    m_shadowOffset = offset;
    m_shadowBlur = std::max(0, blur);
    relayout();
}

void Label::removeShadow() {
    m_shadow = false;
    relayout();
}

// Vertex colours depend on the blend source factor (see layerColor), so they are rebuilt too. Once
// set, the custom function also stays through later font changes.
void Label::setBlendFunc(const BlendFunc& blend) {
    m_blend = blend;
    m_customBlend = true;
    rebuildColors();
}

// Without a custom function the first bitmap page decides for the whole label, since draw uses one
// blend function for all runs.
BlendFunc Label::getBlendFunc() const {
    if (m_customBlend) return m_blend;
    if (m_kind == FontKind::Bitmap && !m_bitmapPages.empty() && !m_bitmapPages[0]->hasPremultipliedAlpha())
        return BlendFunc::ALPHA_NON_PREMULTIPLIED;
    return BlendFunc::ALPHA_PREMULTIPLIED;
}

// Kept apart from m_glyphs because relayout sorts that list by layer and page, which can break
// text order.
std::vector<Rect> Label::getGlyphRects() const {
    return m_fillRects;
}

// The base call comes first: it updates the displayed colour that layerColor reads.
void Label::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    rebuildColors();
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    rebuildColors();
}

// --- layout ---

void Label::relayout() {
    // Everything derived is cleared first, so a font that cannot be loaded leaves no stale quads
    // behind.
    m_glyphs.clear();
    m_fillRects.clear();
    m_layout = LayoutResult();
    if (m_kind == FontKind::Bitmap)
        layoutBitmap();
    else
        layoutTrueType();
    // Quads are drawn layer by layer (shadow, outline, text) and, within a layer, page by
    // page, so each run shares one texture.
    std::stable_sort(m_glyphs.begin(), m_glyphs.end(), [](const Glyph& a, const Glyph& b) {
        // Glyphs with equal layer and page keep their text order, as the sort is stable.
        return a.layer != b.layer ? a.layer < b.layer : a.page < b.page;
    });
    m_quads.assign(m_glyphs.size(), V3F_C4B_T2F_Quad());
    m_runs.clear();
    for (size_t i = 0; i < m_glyphs.size(); ++i) {
        const Glyph& g = m_glyphs[i];
        V3F_C4B_T2F_Quad& q = m_quads[i];
        const float x0 = g.rect.getMinX(), x1 = g.rect.getMaxX(), y0 = g.rect.getMinY(),
                    y1 = g.rect.getMaxY();
        q.tl.position = {x0, y1, 0};
        q.bl.position = {x0, y0, 0};
        q.tr.position = {x1, y1, 0};
        q.br.position = {x1, y0, 0};
        // v0 belongs to the top edge: y grows upwards in node space, while v grows down the page
        // picture.
        q.tl.texCoord = {g.u0, g.v0};
        q.bl.texCoord = {g.u0, g.v1};
        q.tr.texCoord = {g.u1, g.v0};
        q.br.texCoord = {g.u1, g.v1};
        // A change of layer or page opens a new run. Three fill glyphs on page 0 followed by two
        // on page 1 give runs with first 0, count 3 and first 3, count 2.
        if (m_runs.empty() || m_runs.back().layer != g.layer || m_runs.back().page != g.page)
            m_runs.push_back(Run{g.layer, g.page, i, 0});
        ++m_runs.back().count;
    }
    rebuildColors();
    setContentSize(Size(m_layout.width, m_layout.height));
}

void Label::addGlyph(Layer layer, int page, const Rect& rect, float u0, float v0, float u1, float v1) {
    Glyph g;
    g.layer = layer;
    g.page = page;
    g.rect = rect;
    g.u0 = u0;
    g.v0 = v0;
    g.u1 = u1;
    g.v1 = v1;
    m_glyphs.push_back(g);
}

// Serves both the system and the TrueType kind. The atlas is kept between layouts and looked up
// only when a font change has reset it.
void Label::layoutTrueType() {
    if (!m_atlas) {
        const float size =
            m_kind == FontKind::TrueType ? static_cast<float>(m_trueType.fontSize) : m_systemFontSize;
        const std::string file =
            m_kind == FontKind::TrueType ? m_trueType.fontFilePath : resolveSystemFontFile();
        m_atlas = FontAtlasCache::getInstance()->getAtlas(file, size);
        // A named file that gives no atlas is replaced by the system font at the same size.
        if (!m_atlas && !file.empty()) m_atlas = FontAtlasCache::getInstance()->getSystemAtlas(size);
        if (!m_atlas) return;
    }
    FontAtlas& atlas = *m_atlas;
    const FontFace& face = atlas.getFace();
    LayoutParams params;
    params.lineHeight = m_lineHeight > 0 ? m_lineHeight : face.getLineHeight();
    // Extra line height is split evenly above and below the text. With a face height of 20, an
    // ascender of 15 and a line height of 30, the baseline lies 15 + 5 = 20 below the line's top.
    params.ascender = face.getAscender() + (params.lineHeight - face.getLineHeight()) / 2;
    params.maxWidth = m_maxWidth;
    params.boxHeight = m_boxHeight;
    params.hAlign = m_hAlign;
    params.vAlign = m_vAlign;
    params.advance = [&atlas](char32_t c) { return atlas.getAdvance(c); };
    params.kerning = [&face](char32_t a, char32_t b) { return face.getKerning(a, b); };
    m_layout = layoutText(m_codes, params);

    const int outline = m_outlineWidth;
    // Turns an atlas picture into a quad for one layer and returns its rectangle. `top` is
    // measured up from the baseline: with a baseline of 10, top 12 and height 15, the quad's
    // bottom is at 7. Texture coordinates are pixel positions divided by the page size, so x = 64
    // on a page 256 wide gives u0 = 0.25.
    auto place = [&](Layer layer, const AtlasGlyph& a, float penX, float baseline, const Vec2& shift) {
        const float w = static_cast<float>(atlas.getPageWidth(a.page));
        const float h = static_cast<float>(atlas.getPageHeight(a.page));
        Rect rect(std::round(penX) + static_cast<float>(a.left) + shift.x,
                  baseline + static_cast<float>(a.top - a.height) + shift.y, static_cast<float>(a.width),
                  static_cast<float>(a.height));
        addGlyph(layer, a.page, rect, a.x / w, a.y / h, (a.x + a.width) / w, (a.y + a.height) / h);
        return rect;
    };
    for (const LayoutGlyph& g : m_layout.glyphs) {
        const AtlasGlyph& fill = atlas.getGlyph(g.code, 0, 0);
        // A glyph without a fill picture gets no shadow or outline either, though its advance has
        // already counted in the layout.
        if (fill.page < 0) continue;
        if (m_shadow) {
            // The shadow picture is requested with the outline width as well as the blur, so it
            // matches the outlined shape.
            const AtlasGlyph& shade = atlas.getGlyph(g.code, outline, m_shadowBlur);
            if (shade.page >= 0)
                place(Shadow, shade, g.penX, g.baseline, Vec2(m_shadowOffset.width, m_shadowOffset.height));
        }
        if (outline > 0) {
            const AtlasGlyph& ring = atlas.getGlyph(g.code, outline, 0);
            if (ring.page >= 0) place(Outline, ring, g.penX, g.baseline, Vec2::ZERO);
        }
        // getGlyph may have packed new glyphs: fill is a stable reference (node-based map).
        m_fillRects.push_back(place(Fill, fill, g.penX, g.baseline, Vec2::ZERO));
    }
}

// Bitmap glyphs have one fixed picture, so the outline width is not used here and the shadow
// repeats the fill picture unblurred.
void Label::layoutBitmap() {
    if (!m_bitmap) return;
    const BitmapFont& font = *m_bitmap;
    LayoutParams params;
    params.lineHeight = m_lineHeight > 0 ? m_lineHeight : static_cast<float>(font.lineHeight);
    // Unlike layoutTrueType, extra line height is not split: the baseline stays `base` below the
    // line's top and the extra space falls underneath.
    params.ascender = static_cast<float>(font.base);
    params.maxWidth = m_maxWidth;
    params.boxHeight = m_boxHeight;
    params.hAlign = m_hAlign;
    params.vAlign = m_vAlign;
    // A character the font lacks takes no width, and the loop below draws nothing for it.
    params.advance = [&font](char32_t c) {
        const BitmapGlyph* g = font.findGlyph(c);
        return g ? static_cast<float>(g->xAdvance) : 0.0f;
    };
    params.kerning = [&font](char32_t a, char32_t b) { return static_cast<float>(font.getKerning(a, b)); };
    m_layout = layoutText(m_codes, params);

    for (const LayoutGlyph& g : m_layout.glyphs) {
        const BitmapGlyph* bg = font.findGlyph(g.code);
        if (!bg || bg->width <= 0 || bg->height <= 0) continue;
        Texture* page = m_bitmapPages[static_cast<size_t>(bg->page)];
        const float w = static_cast<float>(page->getPixelsWide());
        const float h = static_cast<float>(page->getPixelsHigh());
        // The image offset moves only the area read from the page; the quad's place in the node
        // does not change.
        const float px = static_cast<float>(bg->x) + m_imageOffset.x;
        const float py = static_cast<float>(bg->y) + m_imageOffset.y;
        // yOffset counts down from the line's top and base is the distance from there to the
        // baseline. With base 26, yOffset 8 and height 20, the bottom edge lies at 26 - 8 - 20 =
        // -2, two below the baseline.
        Rect rect(std::round(g.penX) + static_cast<float>(bg->xOffset),
                  g.baseline + static_cast<float>(font.base - bg->yOffset - bg->height),
                  static_cast<float>(bg->width), static_cast<float>(bg->height));
        const float u0 = px / w, v0 = py / h, u1 = (px + bg->width) / w, v1 = (py + bg->height) / h;
        if (m_shadow) {
            Rect shadow(rect.origin + Vec2(m_shadowOffset.width, m_shadowOffset.height), rect.size);
            addGlyph(Shadow, bg->page, shadow, u0, v0, u1, v1);
        }
        addGlyph(Fill, bg->page, rect, u0, v0, u1, v1);
        m_fillRects.push_back(rect);
    }
}

// --- colour ---

Color4B Label::layerColor(Layer layer) const {
    // Only the fill is tinted by the node colour; outline and shadow keep their own colour, while
    // the displayed opacity fades all three.
    Color4B c = layer == Fill ? m_textColor : layer == Outline ? m_outlineColor : m_shadowColor;
    if (layer == Fill) {
        c.r = scaleByte(c.r, m_displayedColor.r);
        c.g = scaleByte(c.g, m_displayedColor.g);
        c.b = scaleByte(c.b, m_displayedColor.b);
    }
    // Alpha must be final before the colour is multiplied by it. An alpha of 200 at displayed
    // opacity 128 becomes 100, and a red of 255 then becomes 100 too.
    c.a = scaleByte(c.a, m_displayedOpacity);
    // Premultiplied pages want premultiplied vertex colours.
    if (getBlendFunc().src == BlendFactor::ONE) {
        c.r = scaleByte(c.r, c.a);
        c.g = scaleByte(c.g, c.a);
        c.b = scaleByte(c.b, c.a);
    }
    return c;
}

void Label::rebuildColors() {
    if (m_glyphs.empty()) return;
    // The order must follow the values of the Layer enum, because the glyph's layer is used as the
    // index.
    const Color4B colors[LayerCount] = {layerColor(Shadow), layerColor(Outline), layerColor(Fill)};
    for (size_t i = 0; i < m_glyphs.size(); ++i) {
        const Color4B c = colors[m_glyphs[i].layer];
        V3F_C4B_T2F_Quad& q = m_quads[i];
        q.tl.color = q.bl.color = q.tr.color = q.br.color = c;
    }
}

// --- drawing ---

Texture* Label::pageTexture(int page) {
    if (m_kind == FontKind::Bitmap) {
        return page >= 0 && static_cast<size_t>(page) < m_bitmapPages.size() ? m_bitmapPages[page] : nullptr;
    }
    return m_atlas ? m_atlas->getPageTexture(page) : nullptr;
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (m_runs.empty() || !renderer) return;
    if (!m_programState) m_programState = ProgramState::forProgram(nullptr);
    if (!m_programState) return;
    // Sized for all runs before the loop, since the renderer is given addresses into this vector
    // and growing it midway would move commands already added. It never shrinks.
    if (m_commands.size() < m_runs.size()) m_commands.resize(m_runs.size());
    const BlendFunc blend = getBlendFunc();
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const Run& run = m_runs[i];
        Texture* texture = pageTexture(run.page);
        // A run whose page has no texture is skipped; the other runs are still drawn.
        if (!texture) continue;
        m_commands[i].init(getGlobalZOrder(), texture, m_programState, blend, &m_quads[run.first], run.count,
                           transform, flags);
        renderer->addCommand(&m_commands[i]);
    }
}

} // namespace ve
