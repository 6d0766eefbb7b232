// The root of a tree the director shows. It covers the design resolution and is placed
// by its bottom-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace ve {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // Transitions are scenes that show other scenes for a while.
    virtual bool isTransition() const { return false; }
    // For transitions: whether the scene shown at the end has already been entered (the
    // director then does not enter it again when it takes over).
    virtual bool hasEnteredScene(const Scene* scene) const {
        (void)scene;
        return false;
    }

protected:
    Scene();
};

} // namespace ve
