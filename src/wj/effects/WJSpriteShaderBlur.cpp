/*
 * Supplies the "blur" program and feeds it fresh uniforms before a draw: texel size, radius,
 * sample count and the spacing derived from the last two. The radius and the count are plain
 * members, so a change takes effect with the next bind.
 */
#include "wj/effects/WJSpriteShaderBlur.h"

#include "engine/renderer/ProgramState.h"
#include "wj/effects/WJShaderSources.h"

WJSpriteShaderBlur* WJSpriteShaderBlur::create(const std::string& file) {
    return makeWithFile<WJSpriteShaderBlur>(file);
}

WJSpriteShaderBlur* WJSpriteShaderBlur::createWithTexture(ve::Texture* texture) {
    return makeWithTexture<WJSpriteShaderBlur>(texture);
}

ve::ShaderProgram* WJSpriteShaderBlur::getShader() {
    return addShader("blur", WJShaderSources::kBlur);
}

std::string WJSpriteShaderBlur::getShaderFrag() {
    return WJShaderSources::kBlur;
}

void WJSpriteShaderBlur::onInitShaderEnded() {
    m_blurRadius = 5.0f;
    m_blurSampleNum = 3.0f;
}

void WJSpriteShaderBlur::setBlurRadius(float radius) {
    if (radius > 0.0f) m_blurRadius = radius;
}

void WJSpriteShaderBlur::setBlurSampleNum(float count) {
    if (count > 1.0f) m_blurSampleNum = count;
}

void WJSpriteShaderBlur::onDrawBindParameters(ve::ProgramState* state) {
    bindResolution(state);
    state->setUniformFloat("blurRadius", m_blurRadius);
    state->setUniformFloat("sampleNum", m_blurSampleNum);
    // Texels between neighbouring samples: the defaults give 5 / 3, about 1.67. The setter admits
    // only counts above 1, so the divisor cannot be 0.
    state->setUniformFloat("sampleStep", m_blurRadius / m_blurSampleNum);
}
