// One picture on a texture: the rectangle it occupies (pixels, origin at the top-left of the
// texture), whether it is stored turned a quarter turn clockwise, the offset of the trimmed
// picture's centre from the original picture's centre (x right, y up), and the size of the
// original picture before transparent borders were trimmed. docs/formats/spritesheet.md
// describes how sheets give these values.
#pragma once

#include <string>

#include "engine/base/RefCounted.h"
#include "engine/base/Rect.h"
#include "engine/base/Retained.h"

namespace ve {

class Texture;

class SpriteFrame : public RefCounted {
public:
    // The whole rectangle as the picture: no rotation, no offset, original size = rect size.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    // The texture of the file (through the texture cache); null when it cannot be loaded.
    static SpriteFrame* createWithFile(const std::string& file, const Rect& rect);

    SpriteFrame() = default;
    ~SpriteFrame() override;

    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
    SpriteFrame* clone() const;

    Texture* getTexture() const { return m_texture; }
    void setTexture(Texture* texture);
    // The picture's size as shown is rect.size; when rotated, it covers rect.size.height
    // pixels across and rect.size.width pixels down on the texture.
    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    const Rect& getRectInPixels() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }

private:
    Retained<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

} // namespace ve
