/*
 * Supplies the shared grey program and a sprite that turns its own grey switch on once its picture
 * has loaded; when loading fails the switch is left alone.
 */
#include "wj/effects/WJSpriteShaderGray.h"

#include "wj/effects/WJSpriteShader.h"

namespace {

// The three weights add up to 1, so white and greys keep their value, while pure red becomes
// 0.299.
const char* kGrayFragment = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 c = v_color * texture2D(u_texture, v_texCoord);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(g, g, g, c.a);
}
)";

} // namespace

ve::ShaderProgram* WJSpriteShaderGray::getShader() {
    return WJSpriteShader::addShader("gray", kGrayFragment);
}

WJSpriteShaderGray* WJSpriteShaderGray::create(const std::string& file) {
    auto* sprite = new WJSpriteShaderGray();
    return ve::created(sprite, sprite->initWithFile(file, true));
}

bool WJSpriteShaderGray::initWithFile(const std::string& file, bool premultipliedAlpha) {
    if (!WJSprite::initWithFile(file, premultipliedAlpha)) return false;
    setGrayEnabled(true, true);
    return true;
}
