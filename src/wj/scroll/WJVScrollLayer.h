// WJVScrollLayer: a scroll list whose items run top to bottom and which is dragged along y.
#pragma once

#include "wj/scroll/WJScrollLayer.h"

class WJVScrollLayer : public WJScrollLayer {
public:
    static WJVScrollLayer* create();

    bool isHScrollbox() const override { return false; }
    // s = the scaled cells and spaces of items 0..index; answers min(s, the maximum position).
    float getItemScrollPosition(int index) override;
    // Pages counted in heights from the top.
    void getPageItems(float page, int& first, int& last, float& position) override;

protected:
    WJVScrollLayer();
};
