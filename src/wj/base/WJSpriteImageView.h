// WJSpriteImageView: a framework sprite whose picture is drawn by an inner nine-slice
// sprite kept in its protected node, so it can stretch with cap insets. With keep content
// size on, the first non-zero size it gets stays, whatever picture it shows later.
#pragma once

#include "wj/base/WJSprite.h"

namespace ve {
class NineSliceSprite;
}

class WJSpriteImageView : public WJSprite {
public:
    static WJSpriteImageView* create();
    static WJSpriteImageView* create(const std::string& file, bool premultipliedAlpha = true);

    bool init() override;
    using WJSprite::initWithFile;
    bool initWithFile(const std::string& file, bool premultipliedAlpha) override;
    bool initWithFile(const std::string& file, const ve::Rect& rect, bool premultipliedAlpha) override;
    virtual bool loadTextureAfter(const std::string& file);
    void loadLazySpriteTexture() override;
    using WJSprite::loadSpriteTexture;
    void loadSpriteTexture(bool async) override;

    void setCapInsets(const ve::Rect& insets);
    const ve::Rect& getCapInsets() const { return m_capInsets; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9Enabled; }
    void keepContentSize(bool keep) { m_keepContentSize = keep; }
    bool isKeepContentSize() const { return m_keepContentSize; }
    const ve::Size& getKeptContentSize() const { return m_keptContentSize; }
    void setContentSize(const ve::Size& size) override;
    void initScale9Sprite();
    void refreshScale9Sprite();
    ve::NineSliceSprite* getScale9Sprite() const { return m_scale9Sprite; }

    void setGrayEnabled(bool gray, bool recursive = true) override;
    // The picture is the inner sprite's.
    void setBlendFunc(const ve::BlendFunc& blend) override;
    WJBase* clone(bool withTouch = true, bool copyPlainChildren = true) override;

protected:
    WJSpriteImageView() = default;
    bool loadInner(const std::string& file, const ve::Rect* rect, bool premultipliedAlpha);

    ve::NineSliceSprite* m_scale9Sprite = nullptr; // held by the protected node
    bool m_scale9Enabled = false;
    ve::Rect m_capInsets;
    bool m_keepContentSize = false;
    ve::Size m_keptContentSize;
};
