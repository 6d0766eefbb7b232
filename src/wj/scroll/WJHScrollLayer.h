// WJHScrollLayer: a scroll list whose items run left to right and which is dragged along x.
#pragma once

#include "wj/scroll/WJScrollLayer.h"

class WJHScrollLayer : public WJScrollLayer {
public:
    static WJHScrollLayer* create();

    bool isHScrollbox() const override { return true; }
    // s = the scaled cells and spaces of items 0..index; answers -max(s, the minimum position).
    float getItemScrollPosition(int index) override;

protected:
    WJHScrollLayer();
};
