// What a node answers when its content is not simply its own box (a framework node's
// content is what its framework children cover). Helpers that centre something in a node
// ask for it; framework nodes (WJBase) answer.
#pragma once

#include "engine/base/Rect.h"

class WJContentBox {
public:
    // The content rectangle in the node's own space.
    virtual ve::Rect getContentRectInNode() = 0;

protected:
    ~WJContentBox() = default;
};
