#include "wj/paint/WJPenSprite.h"

WJPenSprite* WJPenSprite::create(const std::string& file) {
    auto* sprite = new WJPenSprite();
    if (!sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

WJPenSprite* WJPenSprite::createWithTexture(ve::Texture* texture) {
    auto* sprite = new WJPenSprite();
    if (!texture || !sprite->initWithTexture(texture)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}
