// WJSpriteShaderBlur: a tent blur of its picture with a radius (in texels) and a number of
// samples per half axis. Set-up writes the defaults 5 and 3, so set them afterwards.
#pragma once

#include <string>

#include "wj/effects/WJSpriteShader.h"

class WJSpriteShaderBlur : public WJSpriteShader {
public:
    static WJSpriteShaderBlur* create(const std::string& file);
    static WJSpriteShaderBlur* createWithTexture(ve::Texture* texture);
    // The "blur" program; null without a GL context.
    static ve::ShaderProgram* getShader();

    // Ignored unless radius > 0.
    void setBlurRadius(float radius);
    float getBlurRadius() const { return m_blurRadius; }
    // Ignored unless count > 1. The program takes at most 64 samples per axis.
    void setBlurSampleNum(float count);
    float getBlurSampleNum() const { return m_blurSampleNum; }

protected:
    friend class WJSpriteBlendEquation;
    WJSpriteShaderBlur() = default;
    std::string getShaderFrag() override;
    std::string getShaderName() override { return "blur"; }
    void onInitShaderEnded() override;
    void onDrawBindParameters(ve::ProgramState* state) override;

    float m_blurRadius = 5.0f;
    float m_blurSampleNum = 3.0f;
};
