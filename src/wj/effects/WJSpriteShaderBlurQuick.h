// WJSpriteShaderBlurQuick: a fixed 5 × 5 tent blur, samples 5/3 texels apart. The node
// helpers use its program on a render texture's sprite to draw a blurred copy of a node
// (they set "resolution" themselves there).
#pragma once

#include <string>

#include "wj/effects/WJSpriteShader.h"

class WJSpriteShaderBlurQuick : public WJSpriteShader {
public:
    static WJSpriteShaderBlurQuick* create(const std::string& file);
    static WJSpriteShaderBlurQuick* createWithTexture(ve::Texture* texture);
    // The "blurQuick" program (uniform vec2 "resolution": one texel in texture
    // coordinates); null without a GL context.
    static ve::ShaderProgram* getShader();

protected:
    friend class WJSpriteBlendEquation;
    WJSpriteShaderBlurQuick() = default;
    std::string getShaderFrag() override;
    std::string getShaderName() override { return "blurQuick"; }
    void onDrawBindParameters(ve::ProgramState* state) override { bindResolution(state); }
};
