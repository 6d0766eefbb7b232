/*
 * Builds its program from the shared HSL blend source by passing the result expression: x from hm,
 * y and z from ht.
 */
#include "wj/effects/WJSpriteShaderHue.h"

#include "wj/effects/WJShaderSources.h"

WJSpriteShaderHue* WJSpriteShaderHue::create(const std::string& file) {
    return makeWithFile<WJSpriteShaderHue>(file);
}

WJSpriteShaderHue* WJSpriteShaderHue::createWithTexture(ve::Texture* texture) {
    return makeWithTexture<WJSpriteShaderHue>(texture);
}

std::string WJSpriteShaderHue::getShaderFrag() {
    return WJShaderSources::hslBlend("vec3(hm.x, ht.y, ht.z)");
}
