// WJSpriteShaderScreen: a shader sprite blending its picture with its mask picture: picture × mask on all
// four channels (the program is named "screen" though it multiplies).
#pragma once

#include <string>

#include "wj/effects/WJSpriteShader.h"

class WJSpriteShaderScreen : public WJSpriteShader {
public:
    static WJSpriteShaderScreen* create(const std::string& file);
    static WJSpriteShaderScreen* createWithTexture(ve::Texture* texture);

protected:
    friend class WJSpriteBlendEquation;
    WJSpriteShaderScreen() = default;
    std::string getShaderFrag() override;
    std::string getShaderName() override { return "screen"; }
};
