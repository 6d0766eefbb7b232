// WJPenDouble: a pen that paints every path with two pictures at once, an outer one (for
// example an outline) and an inner one drawn over it; each has its own render during a
// stroke so the canvas can put the inner picture over the whole outer stroke.
#pragma once

#include <string>

#include "wj/paint/WJPen.h"

class WJPenDouble : public WJPen {
public:
    static WJPenDouble* create(const std::string& outerFile, uint8_t outerOpacity,
                               const std::string& innerFile);
    ~WJPenDouble() override;

    WJPen* getInnerPen() const { return m_inner; }
    void setPenRender(ve::RenderTexture* outerRender, ve::RenderTexture* innerRender);

    bool drawLine(const ve::Vec2& from, const ve::Vec2& to) override;
    void drawBezier(const ve::Vec2& p0, const ve::Vec2& c1, const ve::Vec2& c2, const ve::Vec2& p3) override;
    void drawQuadraticBezier(const ve::Vec2& p0, const ve::Vec2& c, const ve::Vec2& p2) override;
    void beginDrawContinuousLine() override;
    void endDrawContinuousLine() override;
    void setPenSize(float size) override;
    float getPenSize() const override;
    void setDrawStep(float step) override;
    void setDrawImmediately(bool on, ve::RenderTexture* render = nullptr) override;
    bool isDoublePen() const override { return true; }
    WJPen* clone() override;

protected:
    WJPenDouble() = default;

    ve::Retained<WJPen> m_inner; // also a child
    std::string m_innerFile;
};
