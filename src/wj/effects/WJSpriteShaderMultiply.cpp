/*
 * Connects the sprite to the shared kMultiply source; the factories only choose whether the
 * picture comes from a file or a texture.
 */
#include "wj/effects/WJSpriteShaderMultiply.h"

#include "wj/effects/WJShaderSources.h"

WJSpriteShaderMultiply* WJSpriteShaderMultiply::create(const std::string& file) {
    return makeWithFile<WJSpriteShaderMultiply>(file);
}

WJSpriteShaderMultiply* WJSpriteShaderMultiply::createWithTexture(ve::Texture* texture) {
    return makeWithTexture<WJSpriteShaderMultiply>(texture);
}

std::string WJSpriteShaderMultiply::getShaderFrag() {
    return WJShaderSources::kMultiply;
}
