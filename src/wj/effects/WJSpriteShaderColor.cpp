/*
 * Builds its program from the shared HSL blend source by passing the result expression: x and y
 * from hm, z from ht.
 */
#include "wj/effects/WJSpriteShaderColor.h"

#include "wj/effects/WJShaderSources.h"

WJSpriteShaderColor* WJSpriteShaderColor::create(const std::string& file) {
    return makeWithFile<WJSpriteShaderColor>(file);
}

WJSpriteShaderColor* WJSpriteShaderColor::createWithTexture(ve::Texture* texture) {
    return makeWithTexture<WJSpriteShaderColor>(texture);
}

std::string WJSpriteShaderColor::getShaderFrag() {
    return WJShaderSources::hslBlend("vec3(hm.x, hm.y, ht.z)");
}
