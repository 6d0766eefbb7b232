/*
 * Supplies the recolouring program and passes it the two scales and the mask colour, kept as 0-1
 * floats, at each bind. The mask colour starts black, whose lightness is 0, so set a colour before
 * expecting a visible tint.
 */
#include "wj/effects/WJSpriteShaderColorHSL.h"

#include <cmath>

#include "engine/renderer/ProgramState.h"
#include "wj/effects/WJShaderSources.h"

WJSpriteShaderColorHSL* WJSpriteShaderColorHSL::create(const std::string& file) {
    return makeWithFile<WJSpriteShaderColorHSL>(file);
}

WJSpriteShaderColorHSL* WJSpriteShaderColorHSL::createWithTexture(ve::Texture* texture) {
    return makeWithTexture<WJSpriteShaderColorHSL>(texture);
}

std::string WJSpriteShaderColorHSL::getShaderFrag() {
    return WJShaderSources::colorHsl();
}

void WJSpriteShaderColorHSL::setMaskColor(const ve::Color3B& color) {
    m_maskColor[0] = color.r / 255.0f;
    m_maskColor[1] = color.g / 255.0f;
    m_maskColor[2] = color.b / 255.0f;
}

ve::Color3B WJSpriteShaderColorHSL::getMaskColor() const {
    // Rounds instead of truncating, so a byte survives the trip through float: 100 / 255 × 255 may
    // land just below 100 and would otherwise come back as 99.
    auto byte = [](float f) { return uint8_t(std::lround(f * 255.0f)); };
    return ve::Color3B(byte(m_maskColor[0]), byte(m_maskColor[1]), byte(m_maskColor[2]));
}

void WJSpriteShaderColorHSL::onDrawBindParameters(ve::ProgramState* state) {
    state->setUniformFloat("s_scale", m_saturationScale);
    state->setUniformFloat("l_scale", m_luminosityScale);
    state->setUniformVec3("c_mask", m_maskColor[0], m_maskColor[1], m_maskColor[2]);
}
