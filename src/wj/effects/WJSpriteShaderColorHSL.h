// WJSpriteShaderColorHSL: recolours its picture towards one colour: the colour's hue, the
// product of both saturations and of both lightnesses, each scaled. The colour is given
// as bytes and reaches the program divided by 255, where the HSL maths works on 0-1.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "wj/effects/WJSpriteShader.h"

class WJSpriteShaderColorHSL : public WJSpriteShader {
public:
    static WJSpriteShaderColorHSL* create(const std::string& file);
    static WJSpriteShaderColorHSL* createWithTexture(ve::Texture* texture);

    void setSaturationScale(float scale) { m_saturationScale = scale; }
    float getSaturationScale() const { return m_saturationScale; }
    void setLuminosityScale(float scale) { m_luminosityScale = scale; }
    float getLuminosityScale() const { return m_luminosityScale; }
    void setMaskColor(const ve::Color3B& color);
    ve::Color3B getMaskColor() const;

protected:
    friend class WJSpriteBlendEquation;
    WJSpriteShaderColorHSL() = default;
    std::string getShaderFrag() override;
    std::string getShaderName() override { return "colorhsl"; }
    void onDrawBindParameters(ve::ProgramState* state) override;

    float m_saturationScale = 1.0f;
    float m_luminosityScale = 1.0f;
    float m_maskColor[3] = {0, 0, 0}; // 0-1
};
