// A picture that stretches to a preferred size. With nine-slice on, the cap insets cut it
// into a 3 × 3 grid: the corners keep their size, the edges stretch along one axis and the
// centre along both (when the preferred size is smaller than the two caps together, the
// caps shrink in proportion). With nine-slice off the whole picture stretches. The
// preferred size is the content size.
//
// Cap insets are a rectangle in picture points with its origin at the picture's top-left:
// x = left cap width, y = top cap height, size = the centre. A zero rectangle means the
// middle third in both directions.
#pragma once

#include <string>

#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/TexturedNode.h"

namespace ve {

class SpriteFrame;
class Texture;

class NineSliceSprite : public TexturedNode {
public:
    static NineSliceSprite* create();
    static NineSliceSprite* create(const std::string& file);
    static NineSliceSprite* create(const std::string& file, const Rect& capInsets);
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static NineSliceSprite* createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets = Rect::ZERO);
    static NineSliceSprite* createWithTexture(Texture* texture, const Rect& capInsets = Rect::ZERO);

    ~NineSliceSprite() override;

    bool init() override;
    // The content (preferred) size becomes the picture's size. False when the picture
    // cannot be loaded; the sprite then shows nothing.
    virtual bool initWithFile(const std::string& file, const Rect& capInsets = Rect::ZERO);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated, const Rect& capInsets);

    // Replaces the picture, keeping the preferred size, cap insets and switches.
    bool setPictureFile(const std::string& file);
    void setSpriteFrame(SpriteFrame* frame);
    void setPicture(const std::string& name, bool spriteFrame) override;

    // The picture's own size (unstretched).
    const Size& getOriginalSize() const { return m_rect.size; }

    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return m_capInsets; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9Enabled; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return m_contentSize; }
    void setContentSize(const Size& size) override;

    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    bool isFlippedX() const override { return m_flippedX; }
    bool isFlippedY() const override { return m_flippedY; }

    size_t getQuadCount() const { return m_quadCount; }
    const V3F_C4B_T2F_Quad* getQuads() const { return m_quads; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    NineSliceSprite();
    void setTextureInternal(Texture* texture);
    void updateQuads();
    void applyColor(const Color4B& color) override;
    TexCoord2F texCoordAt(float u, float v) const;

    Rect m_rect;
    bool m_rotated = false;
    Rect m_capInsets;
    bool m_scale9Enabled = true;
    bool m_flippedX = false;
    bool m_flippedY = false;
    V3F_C4B_T2F_Quad m_quads[9];
    size_t m_quadCount = 0;
    QuadCommand m_command;
};

} // namespace ve
