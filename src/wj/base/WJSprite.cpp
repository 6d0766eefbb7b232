/*
 * Gives a sprite a picture that can be dropped and brought back by name. m_spriteFileName
 * remembers the picture, m_spriteLoaded tells whether it or the placeholder is in use, and
 * m_framePicture whether the name is a sprite frame or a file. Every reload by name goes through
 * loadSpriteTexture(bool), which does nothing while m_spriteLoaded is set, so the overload that
 * takes a new name clears it first. Disabled pictures use the same path through the suffix
 * methods.
 */
#include "wj/base/WJSprite.h"

#include "engine/base/Affine.h"
#include "engine/io/FileUtils.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "wj/base/WJProtectedNode.h"
#include "wj/utils/WJUtils.h"

const char* const WJSprite::kLazyPicture = "base/none.png";

namespace {

// A leading bar means the whole file is swapped for another one, instead of a suffix being put
// into the current name.
bool startsWithBar(const char* suffix) {
    return suffix && suffix[0] == '|';
}

} // namespace

WJSprite::WJSprite() : WJBase(this) {
    m_cascadeColor = true;
    m_cascadeOpacity = true;
}

WJSprite::~WJSprite() {
}

// --- creation ---

WJSprite* WJSprite::create() {
    auto* sprite = new WJSprite();
    return ve::created(sprite, sprite->init());
}

WJSprite* WJSprite::create(const std::string& file, bool premultipliedAlpha) {
    auto* sprite = new WJSprite();
    return ve::created(sprite, sprite->initWithFile(file, premultipliedAlpha));
}

WJSprite* WJSprite::spriteWithFile(const std::string& file) {
    return create(file, true);
}

// The placeholder goes in first and the name is only stored; a later loadSpriteTexture(bool) loads
// the real picture.
WJSprite* WJSprite::spriteWithoutLoad(const std::string& file) {
    auto* sprite = new WJSprite();
    sprite->init();
    sprite->loadLazySpriteTexture();
    sprite->m_spriteFileName = file;
    return ve::created(sprite, true);
}

WJSprite* WJSprite::createWithSpriteFrame(ve::SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* sprite = new WJSprite();
    bool ok = sprite->initWithSpriteFrame(frame);
    // Makes a later reload look the name up as a sprite frame instead of as a file.
    sprite->m_framePicture = true;
    sprite->m_spriteLoaded = true;
    return ve::created(sprite, ok);
}

WJSprite* WJSprite::createWithSpriteFrameName(const std::string& name) {
    WJSprite* sprite = createWithSpriteFrame(ve::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    if (sprite) sprite->m_spriteFileName = name;
    return sprite;
}

// Starts without a picture. A name given later to loadSpriteTexture is taken as a frame name
// because of the flag.
WJSprite* WJSprite::createWithSpriteFrame() {
    WJSprite* sprite = create();
    if (sprite) sprite->m_framePicture = true;
    return sprite;
}

WJSprite* WJSprite::createWithTexture(ve::Texture* texture, const std::string& name) {
    if (!texture) return nullptr;
    auto* sprite = new WJSprite();
    bool ok = sprite->initWithTexture(texture);
    if (!name.empty()) sprite->m_spriteFileName = name;
    return ve::created(sprite, ok);
}

// --- picture loading ---

bool WJSprite::initWithFile(const std::string& file, bool premultipliedAlpha) {
    // Name and flag are set before the load, so they stay as they are even if it fails.
    m_spriteLoaded = true;
    m_spriteFileName = file;
    return withAlphaSwitch(premultipliedAlpha, [&] { return ve::Sprite::initWithFile(file); });
}

bool WJSprite::initWithFile(const std::string& file, const ve::Rect& rect, bool premultipliedAlpha) {
    m_spriteLoaded = true;
    m_spriteFileName = file;
    return withAlphaSwitch(premultipliedAlpha, [&] { return ve::Sprite::initWithFile(file, rect); });
}

bool WJSprite::initWithSpriteFrameName(const std::string& name) {
    return ve::Sprite::initWithSpriteFrameName(name);
}

// Calls the engine's initWithFile, not the override here, so m_spriteFileName keeps the real
// picture's name for the next load.
void WJSprite::loadLazySpriteTexture() {
    // A missing placeholder leaves an empty sprite rather than failing the creation.
    if (!ve::Sprite::initWithFile(kLazyPicture)) {
        setTexture(static_cast<ve::Texture*>(nullptr));
        setContentSize(ve::Size::ZERO);
    }
    m_spriteLoaded = false;
}

// Carries anchor, colour, opacity and flips across a new init of the sprite; restoreLook puts them
// back.
WJSprite::Look WJSprite::keepLook() const {
    Look look;
    look.anchor = getAnchorPoint();
    look.color = getColor();
    look.opacity = getOpacity();
    look.flippedX = isFlippedX();
    look.flippedY = isFlippedY();
    return look;
}

void WJSprite::restoreLook(const Look& look) {
    setAnchorPoint(look.anchor);
    setColor(look.color);
    setOpacity(look.opacity);
    setFlippedX(look.flippedX);
    setFlippedY(look.flippedY);
}

// Frame pictures come from the frame cache at once, whatever async says. Files come from the
// texture cache, either now or through one of the two callbacks.
void WJSprite::loadSpriteTexture(bool async) {
    if (m_spriteLoaded) return;
    if (m_framePicture) {
        Look look = keepLook();
        initWithSpriteFrameName(m_spriteFileName);
        restoreLook(look);
    } else if (!async) {
        asyncLoadCallback(ve::TextureCache::getInstance()->addImage(m_spriteFileName), false);
    } else {
        // Kept alive until the cache answers.
        retain();
        ve::TextureCache::getInstance()->addImageAsync(
            m_spriteFileName, [this](ve::Texture* texture) { asyncLoadCallback(texture, true); },
            [this](const std::string&) { asyncLoadFailCallback(); });
    }
    // Set before an async answer arrives, so a second call meanwhile starts no second request.
    m_spriteLoaded = true;
}

// A null texture leaves the current picture in place. releaseSelf is true only for the async path,
// where it balances the retain.
void WJSprite::asyncLoadCallback(ve::Texture* texture, bool releaseSelf) {
    if (texture) {
        Look look = keepLook();
        initWithTexture(texture);
        restoreLook(look);
    }
    // Has to stay last: this may be the final reference, and the sprite is gone after it.
    if (releaseSelf) release();
}

// Balances the same retain when the load fails, so the cache must answer with exactly one of the
// two callbacks.
void WJSprite::asyncLoadFailCallback() {
    release();
}

void WJSprite::loadSpriteTexture(const std::string& file, bool async, bool premultipliedAlpha) {
    m_spriteFileName = file;
    m_spriteLoaded = false;
    // An async load counts as premultiplied even when the caller passed false.
    withAlphaSwitch(premultipliedAlpha || async, [&] {
        loadSpriteTexture(async);
        return true;
    });
}

// Keeps the file name, so loadSpriteTexture(bool) can bring the picture back. Unlike a layer, the
// sprite stays visible.
void WJSprite::unloadSpriteTexture() {
    if (!m_spriteLoaded) return;
    ve::Vec2 anchor = getAnchorPoint();
    loadLazySpriteTexture();
    setAnchorPoint(anchor);
}

// With a bar, fileName is loaded as it stands; otherwise the new name is built from the current
// one. An empty current name, or a name that does not change, loads nothing.
void WJSprite::loadSpriteTextureAddSuffix(const char* suffix, const std::string& fileName, bool async) {
    if (!suffix) return;
    if (startsWithBar(suffix)) {
        loadSpriteTexture(fileName, async, true);
        return;
    }
    if (m_spriteFileName.empty()) return;
    std::string name = WJUtils::addFileSuffix(m_spriteFileName, suffix, fileName);
    if (name != m_spriteFileName) loadSpriteTexture(name, async, true);
}

void WJSprite::loadSpriteTextureRemoveSuffix(const char* suffix, bool async) {
    if (!suffix) return;
    if (startsWithBar(suffix)) {
        // The swap has overwritten m_spriteFileName, so the way back needs m_normalFileName, which
        // must hold the normal picture's name by now.
        loadSpriteTexture(m_normalFileName, async, true);
        return;
    }
    std::string name = WJUtils::removeFileSuffix(m_spriteFileName, suffix);
    if (name != m_spriteFileName) loadSpriteTexture(name, async, true);
}

// Both changes load synchronously, so the picture has already changed when this returns. Without a
// disabled suffix only the base state changes.
void WJSprite::setEnabled(bool enabled, bool recursive) {
    WJBase::setEnabled(enabled, recursive);
    if (!m_hasDisabledSuffix) return;
    if (!enabled)
        loadSpriteTextureAddSuffix(m_disabledSuffix.c_str(), m_disabledFileName, false);
    else
        loadSpriteTextureRemoveSuffix(m_disabledSuffix.c_str(), false);
}

// --- rectangles ---

ve::Size WJSprite::getContentScaleSize() {
    // Counts the sprite's own scale and not its parents': 100 by 40 at scale 1.5 gives 150 by 60.
    // A layer answers the same call with its size in world space.
    return ve::Size(m_contentSize.width * getScale(), m_contentSize.height * getScale());
}

ve::Rect WJSprite::getContentRectInNode() {
    return ve::Rect(0, 0, m_contentSize.width, m_contentSize.height);
}

ve::Rect WJSprite::getContentRectInWorld() {
    return getNodeToWorldAffine().applyToRect(getContentRectInNode());
}

// --- cloning ---

WJBase* WJSprite::clone(bool withTouch, bool copyPlainChildren) {
    WJSprite* copy = create();
    if (!copy) return nullptr;
    // The rectangle and its rotation go along with the texture, so a picture cut from an atlas
    // stays the same cut.
    if (m_texture) copy->initWithTexture(m_texture, m_rect, m_rectRotated);
    copy->m_spriteFileName = m_spriteFileName;
    copy->m_framePicture = m_framePicture;
    // A sprite still showing the placeholder gives a copy that can load the real picture later by
    // itself.
    copy->m_spriteLoaded = m_spriteLoaded;
    copyProperties(this, copy, withTouch);
    copy->setOpacity(getOpacity());
    copy->setColor(getColor());
    copy->setBlendFunc(getBlendFunc());
    copy->setFlippedX(isFlippedX());
    copy->setFlippedY(isFlippedY());
    if (m_protectedNode)
        cloneSubNodes(m_protectedNode, copy->getProtectedNode(), withTouch, copyPlainChildren);
    cloneSubNodes(this, copy, withTouch, copyPlainChildren);
    return copy;
}

// --- life cycle ---

void WJSprite::onEnter() {
    doOnEnter();
    WJProtectedNodeOwner::onEnter();
}

void WJSprite::onExit() {
    doOnExit();
    WJProtectedNodeOwner::onExit();
}
