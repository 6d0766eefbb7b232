// WJSpriteShaderColor: a shader sprite blending its picture with its mask picture: the mask's hue and
// saturation with the picture's lightness. Over a fully transparent mask (or picture) texel the picture shows
// unchanged.
#pragma once

#include <string>

#include "wj/effects/WJSpriteShader.h"

class WJSpriteShaderColor : public WJSpriteShader {
public:
    static WJSpriteShaderColor* create(const std::string& file);
    static WJSpriteShaderColor* createWithTexture(ve::Texture* texture);

protected:
    friend class WJSpriteBlendEquation;
    WJSpriteShaderColor() = default;
    std::string getShaderFrag() override;
    std::string getShaderName() override { return "color"; }
};
