// WJHScrollLayer: a scroll list whose items run left to right and which is dragged along x.
#pragma once

#include "wj/scroll/WJScrollLayer.h"

class WJHScrollLayer : public WJScrollLayer {
public:
    static WJHScrollLayer* create();

    bool isHScrollbox() const override { return true; }
    // The layer x that brings item `index` to the window start (never past the end).
    float getItemScrollPosition(int index) override;

protected:
    WJHScrollLayer();
};
