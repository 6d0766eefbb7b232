/*
 * Shows a picture through an inner nine-slice sprite, while the view itself holds the size, tint
 * and file name. A load makes an inner sprite, loadInner gives it the picture, and
 * loadTextureAfter records the file and settles the size. Size and mode changes end in
 * refreshScale9Sprite, which fits the inner sprite to the view. Because a load can replace the
 * inner sprite, cap insets, mode and grey state are kept in the view and applied to the new one.
 */
#include "wj/base/WJSpriteImageView.h"

#include "engine/renderer/TextureCache.h"
#include "engine/scene/NineSliceSprite.h"

WJSpriteImageView* WJSpriteImageView::create() {
    auto* view = new WJSpriteImageView();
    return ve::created(view, view->init());
}

WJSpriteImageView* WJSpriteImageView::create(const std::string& file, bool premultipliedAlpha) {
    auto* view = new WJSpriteImageView();
    return ve::created(view, view->initWithFile(file, premultipliedAlpha));
}

bool WJSpriteImageView::init() {
    if (!ve::Sprite::init()) return false;
    initScale9Sprite();
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Replaces the inner sprite, so a pointer from getScale9Sprite must not be held across a load. The
// old one leaves the protected node first, or both pictures would be drawn.
void WJSpriteImageView::initScale9Sprite() {
    if (m_scale9Sprite) m_scale9Sprite->removeFromParent();
    m_scale9Sprite = ve::NineSliceSprite::create();
    m_scale9Sprite->setAnchorPoint(ve::Vec2(0, 0));
    m_scale9Sprite->setScale9Enabled(m_scale9Enabled);
    m_scale9Sprite->setCapInsets(m_capInsets);
    m_scale9Sprite->setCascadeColorEnabled(true);
    m_scale9Sprite->setCascadeOpacityEnabled(true);
    // A new picture stays grey when the view is.
    if (m_grayEnabled) applyGrayProgram(m_scale9Sprite, true);
    getProtectedNode()->addChild(m_scale9Sprite);
}

// Needs the inner sprite to exist already. Both ways of loading run inside the lambda, so the
// decoder switch covers whichever one reads the file.
bool WJSpriteImageView::loadInner(const std::string& file, const ve::Rect* rect, bool premultipliedAlpha) {
    return withAlphaSwitch(premultipliedAlpha, [&] {
        if (!rect) return m_scale9Sprite->initWithFile(file, m_capInsets);
        ve::Texture* texture = ve::TextureCache::getInstance()->addImage(file);
        return texture && m_scale9Sprite->initWithTexture(texture, *rect, false, m_capInsets);
    });
}

bool WJSpriteImageView::initWithFile(const std::string& file, bool premultipliedAlpha) {
    if (!init()) return false;
    if (!loadInner(file, nullptr, premultipliedAlpha)) return false;
    return loadTextureAfter(file);
}

bool WJSpriteImageView::initWithFile(const std::string& file, const ve::Rect& rect, bool premultipliedAlpha) {
    if (!init()) return false;
    if (!loadInner(file, &rect, premultipliedAlpha)) return false;
    return loadTextureAfter(file);
}

bool WJSpriteImageView::loadTextureAfter(const std::string& file) {
    m_spriteLoaded = true;
    m_spriteFileName = file;
    if (m_keepContentSize && !m_keptContentSize.equals(ve::Size::ZERO))
        setContentSize(m_keptContentSize);
    else
        setContentSize(m_scale9Sprite->getContentSize());
    // Tint and opacity reach the inner sprite by cascading from the view; values of its own would
    // be multiplied in on top of those.
    m_scale9Sprite->setColor(ve::Color3B::WHITE);
    m_scale9Sprite->setOpacity(255);
    return true;
}

void WJSpriteImageView::loadLazySpriteTexture() {
    if (!m_scale9Sprite) initScale9Sprite();
    m_scale9Sprite->initWithFile(kLazyPicture, m_capInsets);
    // The placeholder's size is not a size to keep, and a size already kept stays.
    if (!m_keepContentSize || m_keptContentSize.equals(ve::Size::ZERO))
        ve::Node::setContentSize(m_scale9Sprite->getContentSize());
    // Node's setter was called directly to leave the kept size alone, which also bypassed the
    // refit done by this class's setContentSize.
    refreshScale9Sprite();
    m_spriteLoaded = false;
}

void WJSpriteImageView::loadSpriteTexture(bool) {
    // Only a view marked as not loaded, as loadLazySpriteTexture leaves it, goes further. The load
    // then runs at once, whatever the argument says.
    if (m_spriteLoaded) return;
    initScale9Sprite();
    loadInner(m_spriteFileName, nullptr, true);
    loadTextureAfter(m_spriteFileName);
}

void WJSpriteImageView::setCapInsets(const ve::Rect& insets) {
    m_capInsets = insets;
    if (m_scale9Sprite) m_scale9Sprite->setCapInsets(insets);
}

void WJSpriteImageView::setScale9Enabled(bool enabled) {
    m_scale9Enabled = enabled;
    if (m_scale9Sprite) m_scale9Sprite->setScale9Enabled(enabled);
    refreshScale9Sprite();
}

// The size is recorded even with keep off, so turning keep on later freezes the latest size. With
// keep on and 200 x 100 recorded, a call with 64 x 64 changes nothing; a recorded zero size counts
// as none and lets the call through.
void WJSpriteImageView::setContentSize(const ve::Size& size) {
    if (!m_keepContentSize || m_keptContentSize.equals(ve::Size::ZERO)) {
        m_keptContentSize = size;
        ve::Node::setContentSize(size);
    }
    // Runs even when the new size was refused: loadTextureAfter relies on it to fit a new picture
    // into the old size.
    refreshScale9Sprite();
}

void WJSpriteImageView::refreshScale9Sprite() {
    if (!m_scale9Sprite) return;
    if (m_scale9Enabled) {
        // Plain mode may have left another scale, which would enlarge the stretched size a second
        // time.
        m_scale9Sprite->setScale(1.0f);
        m_scale9Sprite->setContentSize(m_contentSize);
        return;
    }
    // Plain mode keeps the picture's own size and scales it: a 100 x 100 picture in a 200 x 50
    // view gets scales 2 and 0.5. An empty picture skips the division and keeps its scale.
    ve::Size picture = m_scale9Sprite->getOriginalSize();
    m_scale9Sprite->setContentSize(picture);
    if (picture.width != 0 && picture.height != 0)
        m_scale9Sprite->setScale(m_contentSize.width / picture.width, m_contentSize.height / picture.height);
}

void WJSpriteImageView::setGrayEnabled(bool gray, bool recursive) {
    applyGrayProgram(m_scale9Sprite, gray);
    WJBase::setGrayEnabled(gray, recursive);
}

void WJSpriteImageView::setBlendFunc(const ve::BlendFunc& blend) {
    ve::Sprite::setBlendFunc(blend);
    if (m_scale9Sprite) m_scale9Sprite->setBlendFunc(blend);
}

WJBase* WJSpriteImageView::clone(bool withTouch, bool copyPlainChildren) {
    WJSpriteImageView* copy = create();
    if (!copy) return nullptr;
    copy->setCapInsets(m_capInsets);
    copy->setScale9Enabled(m_scale9Enabled);
    copy->m_keepContentSize = m_keepContentSize;
    if (m_spriteLoaded) {
        copy->loadSpriteTexture(m_spriteFileName, false, true);
        // With keep on, a size recorded during the load would make the next call a mere refit.
        // Clearing it lets the source's size through.
        copy->m_keptContentSize = ve::Size::ZERO;
        copy->setContentSize(m_keptContentSize);
    } else {
        copy->m_spriteFileName = m_spriteFileName;
        copy->m_spriteLoaded = false;
    }
    // For a copy not loaded yet, this is the size loadTextureAfter will use when keep is on.
    copy->m_keptContentSize = m_keptContentSize;
    copyProperties(this, copy, withTouch);
    copy->setOpacity(getOpacity());
    copy->setColor(getColor());
    if (m_scale9Sprite && copy->m_scale9Sprite)
        copy->m_scale9Sprite->setBlendFunc(m_scale9Sprite->getBlendFunc());
    cloneSubNodes(this, copy, withTouch, copyPlainChildren);
    return copy;
}
