/*
 * Shows a rectangle of a texture as one quad. The initialisers lead to initWithTexture() with a
 * rect, which resets the flips and offset and then sets texture and rect. Changes to the rect,
 * offset or flips go through updateQuad(), which rebuilds the corners in the node's space, the
 * texture coordinates and the colours. draw() turns that quad into world corners when it or the
 * transform changed, and otherwise queues the command it already has.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/VertexTransform.h"

namespace ve {

// Creation functions need the protected constructor; a local subclass would not be a
// Sprite for the caller's dynamic_casts, so they use new directly.
Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return created(sprite, sprite->init());
}
Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    return created(sprite, sprite->initWithFile(file));
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* sprite = new Sprite();
    return created(sprite, sprite->initWithFile(file, rect));
}
Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* sprite = new Sprite();
    return created(sprite, sprite->initWithTexture(texture));
}
Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    return created(sprite, sprite->initWithTexture(texture, rect, rotated));
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return created(sprite, sprite->initWithSpriteFrame(frame));
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* sprite = new Sprite();
    return created(sprite, sprite->initWithSpriteFrameName(name));
}

// The anchor is set here because the file, texture and frame initialisers do not go through
// init().
Sprite::Sprite() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

Sprite::~Sprite() = default;

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A sprite without a texture is valid: draw() skips it, and as the empty rect leaves m_hasRect
    // false, the first texture set later is shown whole.
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithFile(const std::string& file) {
    if (file.empty()) {
        VE_LOGW("Sprite", "no file name given");
        return false;
    }
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        VE_LOGW("Sprite", "cannot load picture %s", file.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!texture) {
        VE_LOGW("Sprite", "cannot load picture %s", file.c_str());
        return false;
    }
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!m_programState) setProgram(nullptr);
    // Flips and offset are reset before setTextureRect() below, which rebuilds the quad from them;
    // reset afterwards, the quad would still show the old ones.
    m_flippedX = m_flippedY = false;
    m_unflippedOffset = Vec2::ZERO;
    m_hasRect = false;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    bool ok = initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    // initWithTexture() clears the offset and takes the trimmed size as the content size, so the
    // frame has to be applied after it. A 64x64 picture trimmed to 40x30 has a content size of
    // 40x30 until this call makes it 64x64.
    setSpriteFrame(frame);
    return ok;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        VE_LOGW("Sprite", "no sprite frame named %s", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

// The blend has to match how the texture stores its colours, and a missing texture counts as
// premultiplied. A blend chosen earlier is replaced when the texture changes.
void Sprite::applyTextureAlphaKind() {
    bool premultiplied = !m_texture || m_texture->hasPremultipliedAlpha();
    m_blend = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    m_opacityModifyRGB = premultiplied;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == m_texture) return;
    m_texture = texture;
    markDrawingChanged();
    applyTextureAlphaKind();
    // A sprite that already shows a rect keeps it in the new texture; a caller who wants the whole
    // picture must set the rect too, as setPicture() does.
    if (!m_hasRect && texture) {
        setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
        return;
    }
    updateQuad();
}

void Sprite::setTexture(const std::string& file) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        VE_LOGW("Sprite", "cannot load picture %s", file.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    m_untrimmedSize = untrimmedSize;
    m_hasRect = rect.size.width > 0 || rect.size.height > 0;
    setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::setOffsetPosition(const Vec2& offset) {
    m_unflippedOffset = offset;
    updateQuad();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Stored before the calls below, which rebuild the quad from it. The flips are not touched, so
    // a flipped sprite stays flipped as its frames change.
    m_unflippedOffset = frame->getOffset();
    if (frame->getTexture() != m_texture) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        VE_LOGW("Sprite", "no sprite frame named %s", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Makes a frame from the current values, since setSpriteFrame() copies what it needs and does not
// keep the frame itself; use isFrameDisplayed() to compare.
SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::create(m_texture, m_rect, m_rectRotated, m_unflippedOffset, m_untrimmedSize);
}

// Offset and original size are not compared, so frames that share an area but differ in trimming
// count as the same.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    return frame->getTexture() == m_texture && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated;
}

void Sprite::setFlippedX(bool flipped) {
    if (flipped == m_flippedX) return;
    m_flippedX = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipped == m_flippedY) return;
    m_flippedY = flipped;
    updateQuad();
}

void Sprite::setPicture(const std::string& name, bool spriteFrame) {
    if (spriteFrame) {
        setSpriteFrame(name);
        return;
    }
    Texture* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) {
        VE_LOGW("Sprite", "cannot load picture %s", name.c_str());
        return;
    }
    setTexture(texture);
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::updateQuad() {
    // A trimmed picture sits where it was in the untrimmed one; flips mirror the offset.
    Vec2 offset(m_flippedX ? -m_unflippedOffset.x : m_unflippedOffset.x,
                m_flippedY ? -m_unflippedOffset.y : m_unflippedOffset.y);
    // A 40x30 rect in 64x64 content with offset (3, -2) starts at 12 + 3 = 15 across and 17 - 2 =
    // 15 up, ending at 55 and 45. Flipped in x it spans 9 to 49, the mirror image within 64.
    float x1 = (m_contentSize.width - m_rect.size.width) * 0.5f + offset.x;
    float y1 = (m_contentSize.height - m_rect.size.height) * 0.5f + offset.y;
    float x2 = x1 + m_rect.size.width;
    float y2 = y1 + m_rect.size.height;
    m_quad.bl.position = {x1, y1, 0};
    m_quad.br.position = {x2, y1, 0};
    m_quad.tl.position = {x1, y2, 0};
    m_quad.tr.position = {x2, y2, 0};
    markQuadChanged();
    updateTexCoords();
    updateColor();
}

void Sprite::updateTexCoords() {
    if (!m_texture) return;
    float w = float(m_texture->getPixelsWide());
    float h = float(m_texture->getPixelsHigh());
    if (w <= 0 || h <= 0) return;
    // Texture rows start at the top, so v grows downwards.
    const Rect& r = m_rect;
    markQuadChanged();
    if (m_rectRotated) {
        // A rotated picture lies a quarter turn clockwise in the texture, so its area there is
        // size.height wide and size.width tall. A 40x30 rect at (10, 20) in a 100x100 texture
        // covers u 0.1 to 0.4 and v 0.2 to 0.6.
        float left = r.origin.x / w, right = (r.origin.x + r.size.height) / w;
        float top = r.origin.y / h, bottom = (r.origin.y + r.size.width) / h;
        // The picture's left to right runs down the texture here, so a flip in x swaps top and
        // bottom.
        if (m_flippedX) std::swap(top, bottom);
        if (m_flippedY) std::swap(left, right);
        m_quad.bl.texCoord = {left, top};
        m_quad.br.texCoord = {left, bottom};
        m_quad.tl.texCoord = {right, top};
        m_quad.tr.texCoord = {right, bottom};
        return;
    }
    float left = r.origin.x / w, right = (r.origin.x + r.size.width) / w;
    float top = r.origin.y / h, bottom = (r.origin.y + r.size.height) / h;
    if (m_flippedX) std::swap(left, right);
    if (m_flippedY) std::swap(top, bottom);
    m_quad.bl.texCoord = {left, bottom};
    m_quad.br.texCoord = {right, bottom};
    m_quad.tl.texCoord = {left, top};
    m_quad.tr.texCoord = {right, top};
}

void Sprite::applyColor(const Color4B& color) {
    m_quad.bl.color = m_quad.br.color = m_quad.tl.color = m_quad.tr.color = color;
    markQuadChanged();
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // The visit flags a model-view that changed; any other matrix is taken as new.
    if ((flags & FLAGS_TRANSFORM_DIRTY) || &transform != &m_modelViewTransform) m_worldQuadDirty = true;
    // The dirty flag is set before this return so that a move made while nothing can be drawn
    // still counts at the next draw that succeeds.
    if (!renderer || !m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    ProgramState* state = drawingProgramState();
    if (!state) return;
    // Read at each draw and compared with the command's, so that a texture object which gets a new
    // name also gets a new command.
    const unsigned int textureName = m_texture->getName();
    // A sprite that did not change since last frame queues last frame's command as it is.
    if (m_worldQuadDirty || !m_command.isWorldQuadWith(getGlobalZOrder(), textureName, state, m_blend, &m_worldQuad))
        remakeCommand(transform, textureName, state);
    renderer->addWorldQuadCommand(&m_command);
}

// Out of line, so that a still sprite's draw has no transform's registers to save.
__attribute__((noinline)) void Sprite::remakeCommand(const Mat4& transform, unsigned int textureName,
                                                     ProgramState* state) {
    if (m_worldQuadDirty) {
        // The four corners are read as one array starting at tl, so tl must come first in the quad
        // with the other three right behind it.
        transformVertices(transform, &m_quad.tl, 4, &m_worldQuad.tl);
        m_worldQuadDirty = false;
    }
    m_command.initWorldQuad(getGlobalZOrder(), m_texture, textureName, state, m_blend, &m_worldQuad);
}

} // namespace ve
