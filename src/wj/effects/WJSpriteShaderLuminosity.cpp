/*
 * Builds its program from the shared HSL blend source by passing the result expression: z from hm,
 * x and y from ht.
 */
#include "wj/effects/WJSpriteShaderLuminosity.h"

#include "wj/effects/WJShaderSources.h"

WJSpriteShaderLuminosity* WJSpriteShaderLuminosity::create(const std::string& file) {
    return makeWithFile<WJSpriteShaderLuminosity>(file);
}

WJSpriteShaderLuminosity* WJSpriteShaderLuminosity::createWithTexture(ve::Texture* texture) {
    return makeWithTexture<WJSpriteShaderLuminosity>(texture);
}

std::string WJSpriteShaderLuminosity::getShaderFrag() {
    return WJShaderSources::hslBlend("vec3(ht.x, ht.y, hm.z)");
}
