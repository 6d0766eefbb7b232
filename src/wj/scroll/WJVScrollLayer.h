// WJVScrollLayer: a scroll list whose items run top to bottom and which is dragged along y.
#pragma once

#include "wj/scroll/WJScrollLayer.h"

class WJVScrollLayer : public WJScrollLayer {
public:
    static WJVScrollLayer* create();

    bool isHScrollbox() const override { return false; }
    // The layer y that brings item `index` to the window top (never past the end).
    float getItemScrollPosition(int index) override;
    // Pages counted in heights from the top.
    void getPageItems(float page, int& first, int& last, float& position) override;

protected:
    WJVScrollLayer();
};
