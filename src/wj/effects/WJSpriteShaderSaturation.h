// WJSpriteShaderSaturation: a shader sprite blending its picture with its mask picture: the mask's saturation
// with the picture's hue and lightness. Over a fully transparent mask (or picture) texel the picture shows
// unchanged.
#pragma once

#include <string>

#include "wj/effects/WJSpriteShader.h"

class WJSpriteShaderSaturation : public WJSpriteShader {
public:
    static WJSpriteShaderSaturation* create(const std::string& file);
    static WJSpriteShaderSaturation* createWithTexture(ve::Texture* texture);

protected:
    friend class WJSpriteBlendEquation;
    WJSpriteShaderSaturation() = default;
    std::string getShaderFrag() override;
    std::string getShaderName() override { return "saturation"; }
};
