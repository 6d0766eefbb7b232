// A full-screen container: the size of the design resolution, placed by its bottom-left
// corner. Game screens and dialogs are built on layers.
#pragma once

#include "engine/scene/Node.h"

namespace ve {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
};

} // namespace ve
