// WJSpriteShaderMultiply: a shader sprite blending its picture with its mask picture: 1 − (1 − picture)(1 −
// mask) per colour channel, the picture's alpha (named "multiply" though it screens).
#pragma once

#include <string>

#include "wj/effects/WJSpriteShader.h"

class WJSpriteShaderMultiply : public WJSpriteShader {
public:
    static WJSpriteShaderMultiply* create(const std::string& file);
    static WJSpriteShaderMultiply* createWithTexture(ve::Texture* texture);

protected:
    friend class WJSpriteBlendEquation;
    WJSpriteShaderMultiply() = default;
    std::string getShaderFrag() override;
    std::string getShaderName() override { return "multiply"; }
};
