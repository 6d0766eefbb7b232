// A textured quad: the whole texture or a rectangle of it (in texture pixels, which are
// points: the engine has no content scale), possibly stored rotated by 90 degrees
// clockwise in an atlas, possibly trimmed (a sprite frame's offset and original size keep
// it where the untrimmed picture would be). Flips, a blend function, the node colour and
// opacity, and opacity-modifies-colour for premultiplied textures.
//
// It draws through a program state: by default the shared state of the world-space
// textured program; setProgram()/setProgramState() install another (shader sprites).
#pragma once

#include <string>

#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/TexturedNode.h"

namespace ve {

class SpriteFrame;
class Texture;

class Sprite : public TexturedNode {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    ~Sprite() override;

    // No texture: nothing is drawn until one is set.
    bool init() override;
    // Each init keeps position, anchor, colour and the rest of the node as they are.
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // Keeps the texture rectangle (use setTextureRect afterwards for another one); a
    // sprite without a rectangle yet takes the whole texture.
    virtual void setTexture(Texture* texture);
    void setTexture(const std::string& file);

    // The part of the texture shown; the content size becomes the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Offset of a trimmed frame's centre from the untrimmed picture's centre.
    void setOffsetPosition(const Vec2& offset);
    const Vec2& getOffsetPosition() const { return m_unflippedOffset; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // A new (autoreleased) frame of what is shown now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    bool isFlippedX() const override { return m_flippedX; }
    bool isFlippedY() const override { return m_flippedY; }

    // Opacity-modifies-colour follows the texture's alpha kind whenever a texture is set.

    void setPicture(const std::string& name, bool spriteFrame) override;

    const V3F_C4B_T2F_Quad& getQuad() const { return m_quad; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Sprite();
    // Rebuilds the quad's corners, texture coordinates and colours.
    void updateQuad();
    void updateTexCoords();
    void applyColor(const Color4B& color) override;
    void applyTextureAlphaKind();
    // The quad changed: made again into world space at the next draw.
    void markQuadChanged() {
        m_worldQuadDirty = true;
        markDrawingChanged();
    }
    // Moves the corners into world space if they changed and makes the command anew.
    void remakeCommand(const Mat4& transform, unsigned int textureName, ProgramState* state);

    // What draw() reads comes first (see Node), the command's own rarely read matrix last.
    bool m_worldQuadDirty = true;
    Rect m_rect;
    // m_quad moved by the model-view, made again when either changes.
    V3F_C4B_T2F_Quad m_worldQuad;
    QuadCommand m_command;

    bool m_rectRotated = false;
    bool m_hasRect = false;
    Vec2 m_unflippedOffset;
    Size m_untrimmedSize;
    bool m_flippedX = false;
    bool m_flippedY = false;
    V3F_C4B_T2F_Quad m_quad;
};

} // namespace ve
