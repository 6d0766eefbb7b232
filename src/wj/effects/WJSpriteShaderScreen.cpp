/*
 * Connects the sprite to the shared kScreen source; the factories only choose whether the picture
 * comes from a file or texture.
 */
#include "wj/effects/WJSpriteShaderScreen.h"

#include "wj/effects/WJShaderSources.h"

WJSpriteShaderScreen* WJSpriteShaderScreen::create(const std::string& file) {
    return makeWithFile<WJSpriteShaderScreen>(file);
}

WJSpriteShaderScreen* WJSpriteShaderScreen::createWithTexture(ve::Texture* texture) {
    return makeWithTexture<WJSpriteShaderScreen>(texture);
}

std::string WJSpriteShaderScreen::getShaderFrag() {
    return WJShaderSources::kScreen;
}
