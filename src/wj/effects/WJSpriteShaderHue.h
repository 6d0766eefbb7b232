// WJSpriteShaderHue: a shader sprite blending its picture with its mask picture: the mask's hue with the
// picture's saturation and lightness. Over a fully transparent mask (or picture) texel the picture shows
// unchanged.
#pragma once

#include <string>

#include "wj/effects/WJSpriteShader.h"

class WJSpriteShaderHue : public WJSpriteShader {
public:
    static WJSpriteShaderHue* create(const std::string& file);
    static WJSpriteShaderHue* createWithTexture(ve::Texture* texture);

protected:
    friend class WJSpriteBlendEquation;
    WJSpriteShaderHue() = default;
    std::string getShaderFrag() override;
    std::string getShaderName() override { return "hue"; }
};
