// WJSpriteBlendEquation: a framework sprite that can draw itself and its children with the
// subtract or reverse-subtract blend equation instead of add. Two custom commands around
// its drawing switch the equation and put add back.
#pragma once

#include <string>

#include "engine/renderer/CustomCommand.h"
#include "wj/base/WJSprite.h"

class WJSpriteBlendEquation : public WJSprite {
public:
    enum BlendMode { kAdd = 0, kSubtract = 1, kReverseSubtract = 2 };

    static WJSpriteBlendEquation* create(const std::string& file);
    static WJSpriteBlendEquation* createWithTexture(ve::Texture* texture);

    void setBlendGlFuncAdd() { m_blendMode = kAdd; }
    void setBlendGlFuncSubtract() { m_blendMode = kSubtract; }
    void setBlendGlFuncReverseSutract() { m_blendMode = kReverseSubtract; }
    int getBlendMode() const { return m_blendMode; }

    void visit(ve::Renderer* renderer, const ve::Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    WJSpriteBlendEquation() = default;

    // Autoreleased sprite of a framework sprite class, or null when the picture fails.
    template <typename T> static T* makeWithFile(const std::string& file);
    template <typename T> static T* makeWithTexture(ve::Texture* texture);

    int m_blendMode = kAdd;
    ve::CustomCommand m_beforeCommand;
    ve::CustomCommand m_afterCommand;
};

template <typename T> T* WJSpriteBlendEquation::makeWithFile(const std::string& file) {
    T* sprite = new T();
    return ve::created(sprite, sprite->initWithFile(file, true));
}

template <typename T> T* WJSpriteBlendEquation::makeWithTexture(ve::Texture* texture) {
    if (!texture) return nullptr;
    T* sprite = new T();
    return ve::created(sprite, sprite->initWithTexture(texture));
}
