// SpriteFrame: a rectangle of a texture, retained with its texture.
#include "engine/renderer/SpriteFrame.h"

#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"

namespace ve {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    SpriteFrame* frame = new SpriteFrame();
    return created(frame, frame->init(texture, rect, rotated, offset, originalSize));
}

SpriteFrame* SpriteFrame::createWithFile(const std::string& file, const Rect& rect) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    return texture ? create(texture, rect) : nullptr;
}

// Defined here rather than in the header, where Texture is only declared, because releasing the
// retained texture may need its full type.
SpriteFrame::~SpriteFrame() = default;

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    // Refused before any field is written, so a failed init() leaves the frame as it was.
    if (!texture) return false;
    m_texture = texture;
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

SpriteFrame* SpriteFrame::clone() const {
    // The copy shares the texture but has its own rectangle, offset and sizes, so changing those
    // leaves this frame alone.
    return create(m_texture, m_rect, m_rotated, m_offset, m_originalSize);
}

void SpriteFrame::setTexture(Texture* texture) {
    // Null is ignored, so a frame that has a texture cannot lose it here.
    if (texture) m_texture = texture;
}

} // namespace ve
