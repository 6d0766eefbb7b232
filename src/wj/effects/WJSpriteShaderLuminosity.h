// WJSpriteShaderLuminosity: a shader sprite blending its picture with its mask picture: the mask's lightness
// with the picture's hue and saturation. Over a fully transparent mask (or picture) texel the picture shows
// unchanged.
#pragma once

#include <string>

#include "wj/effects/WJSpriteShader.h"

class WJSpriteShaderLuminosity : public WJSpriteShader {
public:
    static WJSpriteShaderLuminosity* create(const std::string& file);
    static WJSpriteShaderLuminosity* createWithTexture(ve::Texture* texture);

protected:
    friend class WJSpriteBlendEquation;
    WJSpriteShaderLuminosity() = default;
    std::string getShaderFrag() override;
    std::string getShaderName() override { return "luminosity"; }
};
