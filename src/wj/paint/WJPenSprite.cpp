/*
 * Builds stamp sprites from an image file or an existing texture, counting a null texture as
 * failed initialisation.
 */
#include "wj/paint/WJPenSprite.h"

WJPenSprite* WJPenSprite::create(const std::string& file) {
    auto* sprite = new WJPenSprite();
    return ve::created(sprite, sprite->initWithFile(file));
}

WJPenSprite* WJPenSprite::createWithTexture(ve::Texture* texture) {
    auto* sprite = new WJPenSprite();
    return ve::created(sprite, texture && sprite->initWithTexture(texture));
}
