/*
 * Connects the sprite to the shared kOverlay source; the factories only choose whether the picture
 * comes from a file or texture.
 */
#include "wj/effects/WJSpriteShaderOverlay.h"

#include "wj/effects/WJShaderSources.h"

WJSpriteShaderOverlay* WJSpriteShaderOverlay::create(const std::string& file) {
    return makeWithFile<WJSpriteShaderOverlay>(file);
}

WJSpriteShaderOverlay* WJSpriteShaderOverlay::createWithTexture(ve::Texture* texture) {
    return makeWithTexture<WJSpriteShaderOverlay>(texture);
}

std::string WJSpriteShaderOverlay::getShaderFrag() {
    return WJShaderSources::kOverlay;
}
