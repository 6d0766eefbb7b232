// WJSprite: a sprite with the framework's touch behaviour that knows the file (or sprite
// frame name) of its picture. It can be made without loading the picture (a placeholder is
// shown) and load it later, at once or in the background, and it swaps to selected and
// disabled pictures by file-name suffix. It owns a protected node drawn between its own
// picture and its children of z-order 0 and above.
#pragma once

#include <string>

#include "engine/io/Image.h"
#include "engine/scene/Sprite.h"
#include "wj/base/WJBase.h"
#include "wj/base/WJProtectedNodeOwner.h"

namespace ve {
class SpriteFrame;
class Texture;
} // namespace ve


class WJSprite : public WJProtectedNodeOwner<ve::Sprite>, public WJBase {
public:
    // The picture shown until the real one is loaded.
    static const char* const kLazyPicture;

    static WJSprite* create();
    static WJSprite* create(const std::string& file, bool premultipliedAlpha = true);
    static WJSprite* spriteWithFile(const std::string& file);
    // Shows the placeholder; the file is loaded by loadSpriteTexture.
    static WJSprite* spriteWithoutLoad(const std::string& file);
    static WJSprite* createWithSpriteFrame(ve::SpriteFrame* frame);
    static WJSprite* createWithSpriteFrameName(const std::string& name);
    // A frame sprite without a frame yet.
    static WJSprite* createWithSpriteFrame();
    static WJSprite* createWithTexture(ve::Texture* texture, const std::string& name = "");

    ~WJSprite() override;

    int getWJInstanceType() const override { return kWJSprite; }

    // --- picture loading ---
    virtual void asyncLoadCallback(ve::Texture* texture, bool releaseSelf);
    virtual void asyncLoadFailCallback();
    virtual void loadLazySpriteTexture();
    using ve::Sprite::initWithFile;
    virtual bool initWithFile(const std::string& file, bool premultipliedAlpha);
    virtual bool initWithFile(const std::string& file, const ve::Rect& rect, bool premultipliedAlpha);
    bool initWithSpriteFrameName(const std::string& name) override;
    void loadSpriteTexture(bool async) override;
    virtual void loadSpriteTexture(const std::string& file, bool async, bool premultipliedAlpha);
    void loadSpriteTextureAddSuffix(const char* suffix, const std::string& fileName, bool async) override;
    void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;
    void unloadSpriteTexture() override;

    ve::Size getContentScaleSize() override;
    ve::Rect getContentRectInWorld() override;
    ve::Rect getContentRectInNode() override;
    void setEnabled(bool enabled, bool recursive = true) override;
    WJBase* clone(bool withTouch = true, bool copyPlainChildren = true) override;

    const std::string& getSpriteFileName() const { return m_spriteFileName; }
    void setSpriteFileName(const std::string& name) { m_spriteFileName = name; }
    bool isSpriteLoaded() const { return m_spriteLoaded; }
    bool isFramePicture() const { return m_framePicture; }
    void setFramePicture(bool on) { m_framePicture = on; }

    // --- engine node hooks (the touch behaviour first, then WJProtectedNodeOwner) ---
    void onEnter() override;
    void onExit() override;

protected:
    WJSprite();
    // Picture values a re-initialisation must not lose.
    struct Look {
        ve::Vec2 anchor;
        ve::Color3B color;
        uint8_t opacity = 255;
        bool flippedX = false;
        bool flippedY = false;
    };
    Look keepLook() const;
    void restoreLook(const Look& look);
    // Decodes with straight alpha when premultipliedAlpha is false.
    template <typename Fn> static bool withAlphaSwitch(bool premultipliedAlpha, Fn fn);

    std::string m_spriteFileName;
    bool m_spriteLoaded = true;
    bool m_framePicture = false;
};

template <typename Fn> bool WJSprite::withAlphaSwitch(bool premultipliedAlpha, Fn fn) {
    if (premultipliedAlpha) return fn();
    // The decoder switch is process-wide: nothing else decodes between the two calls.
    ve::Image::setPNGPremultipliedAlphaEnabled(false);
    bool ok = fn();
    ve::Image::setPNGPremultipliedAlphaEnabled(true);
    return ok;
}
