// WJSpriteShaderOverlay: a shader sprite blending its picture with its mask picture: the overlay of the mask
// on the picture per colour channel, the picture's alpha.
#pragma once

#include <string>

#include "wj/effects/WJSpriteShader.h"

class WJSpriteShaderOverlay : public WJSpriteShader {
public:
    static WJSpriteShaderOverlay* create(const std::string& file);
    static WJSpriteShaderOverlay* createWithTexture(ve::Texture* texture);

protected:
    friend class WJSpriteBlendEquation;
    WJSpriteShaderOverlay() = default;
    std::string getShaderFrag() override;
    std::string getShaderName() override { return "overlay"; }
};
