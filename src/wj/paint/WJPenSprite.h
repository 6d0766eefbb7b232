// WJPenSprite: the brush stamp of a pen, a sprite drawn into whatever render texture is
// open (or, in the pen's immediate mode, into the pen's render at once). A queued stamp
// waits for the queue like any sprite, so a pen keeps one stamp sprite per queued stamp of
// a drawing pass.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class WJPenSprite : public ve::Sprite {
public:
    static WJPenSprite* create(const std::string& file);
    static WJPenSprite* createWithTexture(ve::Texture* texture);

protected:
    WJPenSprite() = default;
};
