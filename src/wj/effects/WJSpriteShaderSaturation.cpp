/*
 * Builds its program from the shared HSL blend source by passing the result expression: y from hm,
 * x and z from ht.
 */
#include "wj/effects/WJSpriteShaderSaturation.h"

#include "wj/effects/WJShaderSources.h"

WJSpriteShaderSaturation* WJSpriteShaderSaturation::create(const std::string& file) {
    return makeWithFile<WJSpriteShaderSaturation>(file);
}

WJSpriteShaderSaturation* WJSpriteShaderSaturation::createWithTexture(ve::Texture* texture) {
    return makeWithTexture<WJSpriteShaderSaturation>(texture);
}

std::string WJSpriteShaderSaturation::getShaderFrag() {
    return WJShaderSources::hslBlend("vec3(ht.x, hm.y, ht.z)");
}
