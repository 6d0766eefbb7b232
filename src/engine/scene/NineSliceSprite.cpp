/*
 * Builds up to nine textured quads that stretch a picture over the content size, and queues them
 * as one command. Initialisers and picture setters record the texture, the picture's rectangle in
 * it and whether it is stored rotated, then updateQuads cuts the grid and asks texCoordAt for
 * texture coordinates. Changes to insets, size, flips or the nine-slice switch rebuild the quads
 * as well, so draw does no geometry. Initialising with a picture sets the content size to the
 * picture's size; replacing the picture later leaves the content size alone.
 */
#include "engine/scene/NineSliceSprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"

namespace ve {

namespace {
// Splits a stretched length between two fixed caps and the centre; caps shrink together
// when they do not fit.
void splitAxis(float length, float lowCap, float highCap, float out[4]) {
    float caps = lowCap + highCap;
    // The caps > 0 test also keeps a negative length without caps from dividing by zero. With
    // length 30 and caps 40 and 20 the scale is 0.5, so the cuts are 0, 20, 20, 30 and the centre
    // gets no width.
    float scale = (caps > length && caps > 0) ? length / caps : 1.0f;
    out[0] = 0;
    out[1] = lowCap * scale;
    out[2] = length - highCap * scale;
    out[3] = length;
}
} // namespace

NineSliceSprite* NineSliceSprite::create() {
    auto* sprite = new NineSliceSprite();
    return created(sprite, sprite->init());
}
NineSliceSprite* NineSliceSprite::create(const std::string& file) {
    return create(file, Rect::ZERO);
}
NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& capInsets) {
    auto* sprite = new NineSliceSprite();
    return created(sprite, sprite->initWithFile(file, capInsets));
}
NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new NineSliceSprite();
    return created(sprite, sprite->initWithSpriteFrame(frame, capInsets));
}
NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    auto* sprite = new NineSliceSprite();
    return created(sprite, sprite->initWithSpriteFrameName(name, capInsets));
}
NineSliceSprite* NineSliceSprite::createWithTexture(Texture* texture, const Rect& capInsets) {
    // Checked before anything is allocated, because the texture's size is read below.
    if (!texture) return nullptr;
    auto* sprite = new NineSliceSprite();
    return created(sprite, sprite->initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false,
                                                   capInsets));
}

NineSliceSprite::NineSliceSprite() {
    // Written straight to the field; Node::setContentSize turns it into points once a size is set.
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

NineSliceSprite::~NineSliceSprite() {
}

bool NineSliceSprite::init() {
    return initWithTexture(nullptr, Rect::ZERO, false, Rect::ZERO);
}

bool NineSliceSprite::initWithFile(const std::string& file, const Rect& capInsets) {
    Texture* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!texture) {
        VE_LOGW("NineSliceSprite", "cannot load picture %s", file.c_str());
        // Clears any earlier picture and sets the size to zero, but still records the insets.
        initWithTexture(nullptr, Rect::ZERO, false, capInsets);
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false, capInsets);
}

bool NineSliceSprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    return initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated(), capInsets);
}

bool NineSliceSprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        VE_LOGW("NineSliceSprite", "no sprite frame named %s", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

bool NineSliceSprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                      const Rect& capInsets) {
    // Only when there is no program state yet, so initialising again keeps the one in use.
    if (!m_programState) setProgram(nullptr);
    setTextureInternal(texture);
    m_rect = rect;
    m_rotated = rotated;
    m_capInsets = capInsets;
    // The base version is called because the override would rebuild the quads, which happens once
    // below after all inputs are set.
    Node::setContentSize(rect.size);
    updateQuads();
    return true;
}

void NineSliceSprite::setTextureInternal(Texture* texture) {
    // Blend and opacity handling depend only on the texture. Callers set the rectangle themselves,
    // since two frames may share one texture.
    if (texture == m_texture) return;
    m_texture = texture;
    // Premultiplied colours must not be multiplied by alpha again when blending, so the blend
    // function and m_opacityModifyRGB change together.
    bool premultiplied = !texture || texture->hasPremultipliedAlpha();
    m_blend = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    m_opacityModifyRGB = premultiplied;
}

bool NineSliceSprite::setPictureFile(const std::string& file) {
    Texture* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    // Nothing has been changed at this point, so a failed load leaves the old picture showing,
    // unlike initWithFile.
    if (!texture) {
        VE_LOGW("NineSliceSprite", "cannot load picture %s", file.c_str());
        return false;
    }
    setTextureInternal(texture);
    m_rect = Rect(Vec2::ZERO, texture->getContentSize());
    m_rotated = false;
    updateQuads();
    return true;
}

void NineSliceSprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    setTextureInternal(frame->getTexture());
    m_rect = frame->getRect();
    m_rotated = frame->isRotated();
    updateQuads();
}

void NineSliceSprite::setPicture(const std::string& name, bool spriteFrame) {
    if (!spriteFrame) {
        setPictureFile(name);
        return;
    }
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        VE_LOGW("NineSliceSprite", "no sprite frame named %s", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void NineSliceSprite::setCapInsets(const Rect& insets) {
    m_capInsets = insets;
    updateQuads();
}

void NineSliceSprite::setScale9Enabled(bool enabled) {
    if (enabled == m_scale9Enabled) return;
    m_scale9Enabled = enabled;
    updateQuads();
}

void NineSliceSprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    updateQuads();
}

void NineSliceSprite::setFlippedX(bool flipped) {
    if (flipped == m_flippedX) return;
    m_flippedX = flipped;
    updateQuads();
}

void NineSliceSprite::setFlippedY(bool flipped) {
    if (flipped == m_flippedY) return;
    m_flippedY = flipped;
    updateQuads();
}

TexCoord2F NineSliceSprite::texCoordAt(float u, float v) const {
    // (u, v): a point of the picture in points from its top-left corner.
    float w = float(m_texture->getPixelsWide());
    float h = float(m_texture->getPixelsHigh());
    // Flips come before the rotation because u and v are still measured in the upright picture. In
    // a picture 30 wide, u = 10 becomes 20.
    if (m_flippedX) u = m_rect.size.width - u;
    if (m_flippedY) v = m_rect.size.height - v;
    if (m_rotated) {
        // Stored a quarter turn clockwise: the picture's x runs down the texture and its
        // y runs right to left.
        return {(m_rect.origin.x + m_rect.size.height - v) / w, (m_rect.origin.y + u) / h};
    }
    return {(m_rect.origin.x + u) / w, (m_rect.origin.y + v) / h};
}

void NineSliceSprite::updateQuads() {
    // Reset before the early returns, so a missing texture or empty picture leaves no old quads to
    // draw.
    m_quadCount = 0;
    if (!m_texture || m_texture->getPixelsWide() <= 0 || m_texture->getPixelsHigh() <= 0) return;
    float pw = m_rect.size.width, ph = m_rect.size.height;
    if (pw <= 0 || ph <= 0) return;

    // Picture columns (u, from the left) and rows (v, from the top) of the grid lines.
    float us[4] = {0, pw, pw, pw}, vs[4] = {0, ph, ph, ph};
    float xs[4], ys[4];
    int cells = 1;
    if (m_scale9Enabled) {
        Rect c = m_capInsets;
        // The default thirds apply only when all four values are zero or less. Insets of (10, 10,
        // 0, 0) on a 30 wide picture keep an empty centre: left 10, centre 0, right 20.
        if (c.size.width <= 0 && c.size.height <= 0 && c.origin.x <= 0 && c.origin.y <= 0)
            c = Rect(pw / 3, ph / 3, pw / 3, ph / 3);
        float left = std::clamp(c.origin.x, 0.0f, pw);
        // Limited to what the left cap leaves over, so the right cap cannot be negative. A picture
        // 30 wide with left 10 and centre 40 gets centre 20 and right 0.
        float centreW = std::clamp(c.size.width, 0.0f, pw - left);
        float top = std::clamp(c.origin.y, 0.0f, ph);
        float centreH = std::clamp(c.size.height, 0.0f, ph - top);
        float right = pw - left - centreW, bottom = ph - top - centreH;
        us[1] = left;
        us[2] = left + centreW;
        vs[1] = top;
        vs[2] = top + centreH;
        // Node rows go upwards: the bottom cap first.
        splitAxis(m_contentSize.width, left, right, xs);
        splitAxis(m_contentSize.height, bottom, top, ys);
        cells = 3;
    } else {
        // Only the first two entries are filled, as a single cell reads no further.
        xs[0] = 0;
        xs[1] = m_contentSize.width;
        ys[0] = 0;
        ys[1] = m_contentSize.height;
    }

    for (int row = 0; row < cells; ++row) {
        // Node row `row` (from the bottom) shows picture rows between these v values.
        float vBottom = cells == 3 ? vs[3 - row] : ph;
        // Picture rows count down and node rows count up, so the index is reversed: row 0 takes
        // vs[2] to vs[3], row 2 takes vs[0] to vs[1].
        float vTop = cells == 3 ? vs[2 - row] : 0;
        for (int col = 0; col < cells; ++col) {
            float x0 = xs[col], x1 = xs[col + 1], y0 = ys[row], y1 = ys[row + 1];
            // Cells without area are skipped, for example the centre column when the caps fill the
            // whole width.
            if (x1 - x0 <= 0 || y1 - y0 <= 0) continue;
            float u0 = us[col], u1 = cells == 3 ? us[col + 1] : pw;
            if (u1 - u0 <= 0 || vBottom - vTop <= 0) continue;
            // Kept quads are packed from the start of the array, so an index does not identify a
            // grid cell once one has been skipped.
            V3F_C4B_T2F_Quad& q = m_quads[m_quadCount++];
            q.bl.position = {x0, y0, 0};
            q.br.position = {x1, y0, 0};
            q.tl.position = {x0, y1, 0};
            q.tr.position = {x1, y1, 0};
            q.bl.texCoord = texCoordAt(u0, vBottom);
            q.br.texCoord = texCoordAt(u1, vBottom);
            q.tl.texCoord = texCoordAt(u0, vTop);
            q.tr.texCoord = texCoordAt(u1, vTop);
        }
    }
    // The loop writes only positions and texture coordinates; colours are refreshed here because a
    // slot may be newly in use.
    updateColor();
}

void NineSliceSprite::applyColor(const Color4B& color) {
    // Slots past m_quadCount keep old colours, which is why updateQuads refreshes colour after
    // each rebuild.
    for (size_t i = 0; i < m_quadCount; ++i)
        m_quads[i].bl.color = m_quads[i].br.color = m_quads[i].tl.color = m_quads[i].tr.color = color;
}

void NineSliceSprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || !m_texture || m_quadCount == 0) return;
    ProgramState* state = drawingProgramState();
    if (!state) return;
    // The command is set up again on each draw, so it picks up the current transform, blend,
    // global order and quad count. The renderer receives the address of the member, not of a
    // local.
    m_command.init(getGlobalZOrder(), m_texture, state, m_blend, m_quads, m_quadCount, transform);
    renderer->addCommand(&m_command);
}

} // namespace ve
