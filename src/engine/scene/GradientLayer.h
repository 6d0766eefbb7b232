// A layer filled with a linear gradient from a start colour (and opacity) to an end colour
// along a direction vector (default (0, -1): start at the top, end at the bottom). With
// compressed interpolation (the default) a diagonal vector still reaches both pure colours
// in the corners. The node's displayed opacity fades the whole gradient.
#pragma once

#include "engine/scene/ColorLayer.h"

namespace ve {

class GradientLayer : public ColorLayer {
public:
    static GradientLayer* create();
    static GradientLayer* create(const Color4B& start, const Color4B& end);
    static GradientLayer* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    bool init() override;
    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector = Vec2(0, -1));

    void setStartColor(const Color3B& color);
    const Color3B& getStartColor() const { return m_startColor; }
    void setEndColor(const Color3B& color);
    const Color3B& getEndColor() const { return m_endColor; }
    void setStartOpacity(uint8_t opacity);
    uint8_t getStartOpacity() const { return m_startOpacity; }
    void setEndOpacity(uint8_t opacity);
    uint8_t getEndOpacity() const { return m_endOpacity; }
    void setVector(const Vec2& vector);
    const Vec2& getVector() const { return m_vector; }
    void setCompressedInterpolation(bool compressed);
    bool isCompressedInterpolation() const { return m_compressed; }

protected:
    GradientLayer() = default;
    void updateColor() override;

private:
    using ColorLayer::initWithColor;

    Color3B m_startColor = Color3B::BLACK;
    Color3B m_endColor = Color3B::BLACK;
    uint8_t m_startOpacity = 255;
    uint8_t m_endOpacity = 255;
    Vec2 m_vector = Vec2(0, -1);
    bool m_compressed = true;
};

} // namespace ve
