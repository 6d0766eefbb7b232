// A text label node in one of three kinds of font:
// - the system font (DejaVu Sans) at a size in points that may have fractions;
// - a TrueType file at a whole size, with an optional outline (colour, width);
// - a bitmap font (.fnt) with its page pictures.
// The text has a colour of its own, separate from the node colour (which tints it like any
// node's). Inside dimensions the text wraps at word boundaries and aligns horizontally
// (left, centre, right) and vertically (top, centre, bottom); without them the label is as
// big as its text. A shadow (colour, offset in points, blur in pixels) can sit under any
// kind. Glyphs come from shared atlases (FontAtlasCache) and are drawn as quads: the shadow
// first, then the outline, then the text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/Retained.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/LabelLayout.h"
#include "engine/scene/Node.h"

namespace ve {

class FontAtlas;
class ProgramState;
class Texture;
struct BitmapFont;

// The TrueType configuration of a label: the font file and its whole size in points.
struct TrueTypeConfig {
    std::string fontFilePath;
    int fontSize = 12;
};

class Label : public Node {
public:
    enum class FontKind { System, TrueType, Bitmap };

    static constexpr float kDefaultSystemFontSize = 12.0f;

    // An empty label in the system font.
    static Label* create();
    // `fontName` names a face the desktop does not have; the system font is used, unless
    // the name is a TrueType file the search paths find (then that file, at this size).
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlign hAlign = TextHAlign::Left,
                                       TextVAlign vAlign = TextVAlign::Top);
    // Null when the font file cannot be read.
    static Label* createWithTrueType(const std::string& text, const std::string& fontFile, int fontSize,
                                     const Size& dimensions = Size::ZERO,
                                     TextHAlign hAlign = TextHAlign::Left,
                                     TextVAlign vAlign = TextVAlign::Top);
    // Null when the .fnt file or its pages cannot be read. `maxLineWidth` > 0 wraps.
    static Label* createWithBitmapFont(const std::string& fntFile, const std::string& text,
                                       TextHAlign hAlign = TextHAlign::Left, float maxLineWidth = 0,
                                       const Vec2& imageOffset = Vec2::ZERO);

    ~Label() override;
    bool init() override;

    FontKind getFontKind() const { return m_kind; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    // --- system font ---
    // Switches the label to the system font.
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return m_systemFontName; }
    // Switches the label to the system font at this size (> 0).
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_systemFontSize; }

    // --- TrueType ---
    // False (the label unchanged, a log line) when the file cannot be read or the size is
    // not above 0.
    bool setTrueTypeConfig(const TrueTypeConfig& config);
    const TrueTypeConfig& getTrueTypeConfig() const { return m_trueType; }

    // --- bitmap font ---
    // `imageOffset` moves every glyph rectangle in the page pictures (fonts packed into a
    // larger sheet). False (label unchanged, a log line) when the font cannot be used.
    bool setBitmapFontFile(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getBitmapFontFile() const { return m_bitmapFile; }

    // --- colour ---
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }

    // --- box and alignment ---
    // Zero width: no wrapping, as wide as the text; zero height: as tall as the lines.
    void setDimensions(float width, float height);
    Size getDimensions() const { return Size(m_maxWidth, m_boxHeight); }
    void setWidth(float width) { setDimensions(width, m_boxHeight); }
    void setHeight(float height) { setDimensions(m_maxWidth, height); }
    void setMaxLineWidth(float width) { setDimensions(width, m_boxHeight); }
    void setHorizontalAlignment(TextHAlign align);
    TextHAlign getHorizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(TextVAlign align);
    TextVAlign getVerticalAlignment() const { return m_vAlign; }
    void setAlignment(TextHAlign h, TextVAlign v);
    // Distance between baselines; 0 (the default) uses the font's own.
    void setLineHeight(float height);
    float getLineHeight() const;
    int getStringNumLines() const { return m_layout.lineCount(); }

    // --- effects ---
    // An outline of `width` pixels around the glyphs (TrueType and system font; a bitmap
    // font keeps none). Width <= 0 removes it.
    void setOutline(const Color4B& color, int width);
    void removeOutline() { setOutline(m_outlineColor, 0); }
    bool hasOutline() const { return m_outlineWidth > 0; }
    int getOutlineWidth() const { return m_outlineWidth; }
    const Color4B& getOutlineColor() const { return m_outlineColor; }
    // A copy of the glyphs (with their outline) under them, moved by `offset` points and
    // softened by `blur` pixels (bitmap fonts draw it sharp).
    void setShadow(const Color4B& color, const Size& offset, int blur = 0);
    void removeShadow();
    bool hasShadow() const { return m_shadow; }
    const Color4B& getShadowColor() const { return m_shadowColor; }
    const Size& getShadowOffset() const { return m_shadowOffset; }
    int getShadowBlur() const { return m_shadowBlur; }

    // By default premultiplied blending (glyph atlases, premultiplied bitmap pages) or
    // straight blending (bitmap pages decoded with straight alpha).
    void setBlendFunc(const BlendFunc& blend);
    BlendFunc getBlendFunc() const;

    // The pictures of the text's glyphs in node space (spaces have none), in text order;
    // what tests and hit tests need to know where the ink is.
    std::vector<Rect> getGlyphRects() const;

    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Label();

private:
    enum Layer { Shadow = 0, Outline = 1, Fill = 2, LayerCount = 3 };

    struct Glyph {
        int page = -1;
        Rect rect; // node space
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        Layer layer = Fill;
    };

    void relayout();
    void layoutTrueType();
    void layoutBitmap();
    void rebuildColors();
    Color4B layerColor(Layer layer) const;
    void addGlyph(Layer layer, int page, const Rect& rect, float u0, float v0, float u1, float v1);
    Texture* pageTexture(int page);
    std::string resolveSystemFontFile() const;

    FontKind m_kind = FontKind::System;
    std::string m_text;
    std::u32string m_codes;
    std::string m_systemFontName;
    float m_systemFontSize = kDefaultSystemFontSize;
    TrueTypeConfig m_trueType;
    std::string m_bitmapFile;
    Vec2 m_imageOffset;
    std::shared_ptr<FontAtlas> m_atlas;
    std::shared_ptr<const BitmapFont> m_bitmap;
    std::vector<Texture*> m_bitmapPages; // retained

    Color4B m_textColor = Color4B::WHITE;
    float m_maxWidth = 0;
    float m_boxHeight = 0;
    TextHAlign m_hAlign = TextHAlign::Left;
    TextVAlign m_vAlign = TextVAlign::Top;
    float m_lineHeight = 0;

    int m_outlineWidth = 0;
    Color4B m_outlineColor = Color4B::BLACK;
    bool m_shadow = false;
    Color4B m_shadowColor = Color4B(0, 0, 0, 128);
    Size m_shadowOffset = Size(2, -2);
    int m_shadowBlur = 0;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool m_customBlend = false;

    LayoutResult m_layout;
    std::vector<Glyph> m_glyphs;   // every quad to draw, layer by layer
    std::vector<Rect> m_fillRects; // the text's own glyphs
    std::vector<V3F_C4B_T2F_Quad> m_quads;
    struct Run {
        Layer layer;
        int page;
        size_t first;
        size_t count;
    };
    std::vector<Run> m_runs;
    std::vector<QuadCommand> m_commands;
    Retained<ProgramState> m_programState;
};

} // namespace ve
