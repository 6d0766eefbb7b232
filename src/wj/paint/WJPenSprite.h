// WJPenSprite: the brush stamp of a pen, a sprite drawn into whatever render texture is
// open. The engine draws only through its queue, so a stamp is queued like any sprite and
// a pen keeps one stamp sprite per stamp of a drawing pass.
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
