// WJSpriteShaderGray: a framework sprite drawn grey, and the grey program every framework
// node's grey switch uses: the luminance of (vertex colour × texel) with its alpha.
#pragma once

#include <string>

#include "wj/base/WJSprite.h"

namespace ve {
class ShaderProgram;
}

class WJSpriteShaderGray : public WJSprite {
public:
    static WJSpriteShaderGray* create(const std::string& file);
    // The "gray" program (compiled on first request; null without a GL context).
    static ve::ShaderProgram* getShader();

    bool initWithFile(const std::string& file, bool premultipliedAlpha = true) override;
};
