/*
 * Holds the source of a blur whose sample count and spacing are constants in the program, so the
 * texel size is its one per-draw input. The sprite and the static getShader() hand out the same
 * source.
 */
#include "wj/effects/WJSpriteShaderBlurQuick.h"

namespace {

// Offsets (i − 2) × 5/3 texels, weights a(i) = (3 − |i − 2|) / 3 per axis: 1/3, 2/3, 1,
// 2/3, 1/3. The weights 25·a(x)·a(y) add up to 225.
const char* kBlurQuickFragment = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 resolution;
void main() {
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 5; i++) {
        float dx = float(i - 2);
        float ax = (3.0 - abs(dx)) / 3.0;
        for (int j = 0; j < 5; j++) {
            float dy = float(j - 2);
            float ay = (3.0 - abs(dy)) / 3.0;
            vec2 offset = vec2(dx, dy) * (5.0 / 3.0) * resolution;
            sum += 25.0 * ax * ay * texture2D(u_texture, v_texCoord + offset);
        }
    }
    gl_FragColor = v_color * (sum / 225.0);
}
)";

} // namespace

// A flat area keeps its brightness: each axis' weights add up to 3, and 25 × 3 × 3 = 225 is the
// divisor. The outermost samples lie 2 × 5/3, about 3.3, texels away.
std::string WJSpriteShaderBlurQuick::getShaderFrag() {
    return kBlurQuickFragment;
}

ve::ShaderProgram* WJSpriteShaderBlurQuick::getShader() {
    return addShader("blurQuick", kBlurQuickFragment);
}

WJSpriteShaderBlurQuick* WJSpriteShaderBlurQuick::create(const std::string& file) {
    return makeWithFile<WJSpriteShaderBlurQuick>(file);
}

WJSpriteShaderBlurQuick* WJSpriteShaderBlurQuick::createWithTexture(ve::Texture* texture) {
    return makeWithTexture<WJSpriteShaderBlurQuick>(texture);
}
