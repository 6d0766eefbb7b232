/*
 * Fills a layer's quad with a linear gradient by giving its four corner vertices different
 * colours. The create functions go through initWithColor, which stores the inputs and then
 * initialises the base layer. Each setter stores one input and calls updateColor, which works out
 * all four corners again from both colours, their opacities, the direction and the node's
 * displayed opacity.
 */
#include "engine/scene/GradientLayer.h"

#include <cmath>

namespace ve {

GradientLayer* GradientLayer::create() {
    auto* layer = new GradientLayer();
    return created(layer, layer->init());
}
GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end) {
    auto* layer = new GradientLayer();
    return created(layer, layer->initWithColor(start, end, Vec2(0, -1)));
}
GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    auto* layer = new GradientLayer();
    return created(layer, layer->initWithColor(start, end, vector));
}

bool GradientLayer::init() {
    return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255), Vec2(0, -1));
}

bool GradientLayer::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    m_startColor = Color3B(start.r, start.g, start.b);
    m_endColor = Color3B(end.r, end.g, end.b);
    m_startOpacity = start.a;
    m_endOpacity = end.a;
    m_vector = vector;
    // The node itself is opaque white; only the gradient's own colours show.
    return ColorLayer::initWithColor(Color4B(255, 255, 255, 255));
}

void GradientLayer::setStartColor(const Color3B& color) {
    m_startColor = color;
    updateColor();
}
void GradientLayer::setEndColor(const Color3B& color) {
    m_endColor = color;
    updateColor();
}
void GradientLayer::setStartOpacity(uint8_t opacity) {
    m_startOpacity = opacity;
    updateColor();
}
void GradientLayer::setEndOpacity(uint8_t opacity) {
    m_endOpacity = opacity;
    updateColor();
}
void GradientLayer::setVector(const Vec2& vector) {
    m_vector = vector;
    updateColor();
}
void GradientLayer::setCompressedInterpolation(bool compressed) {
    m_compressed = compressed;
    updateColor();
}

void GradientLayer::updateColor() {
    float length = m_vector.length();
    // A zero vector has no direction and would divide by zero, so the corners keep the colours
    // they had.
    if (length == 0) return;
    // Each corner takes the start colour by how far it lies against the direction: the
    // corner the vector points away from is pure start, the one it points to pure end.
    const float c = std::sqrt(2.0f);
    Vec2 u(m_vector.x / length, m_vector.y / length);
    // Stretches u until |x| + |y| equals sqrt(2), so the extreme corners reach exactly t = 1 and t
    // = 0. For (0, -1), tl gets 1 and bl gets 0; without this step they get about 0.85 and 0.15.
    if (m_compressed) u = u * (c / (std::fabs(u.x) + std::fabs(u.y)));

    float fade = getDisplayedOpacity() / 255.0f;
    float s[4] = {m_startColor.r / 255.0f, m_startColor.g / 255.0f, m_startColor.b / 255.0f,
                  m_startOpacity / 255.0f * fade};
    float e[4] = {m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                  m_endOpacity / 255.0f * fade};
    auto corner = [&](float t) {
        float rgba[4];
        // Colour and alpha are blended separately first; multiplying by the blended alpha comes
        // afterwards and gives premultiplied bytes.
        for (int i = 0; i < 4; ++i) rgba[i] = e[i] + (s[i] - e[i]) * t;
        return Color4B(colorByte(rgba[0] * rgba[3]), colorByte(rgba[1] * rgba[3]),
                       colorByte(rgba[2] * rgba[3]), colorByte(rgba[3]));
    };
    m_quad.bl.color = corner((c + u.x + u.y) / (2 * c));
    m_quad.br.color = corner((c - u.x + u.y) / (2 * c));
    m_quad.tl.color = corner((c + u.x - u.y) / (2 * c));
    m_quad.tr.color = corner((c - u.x - u.y) / (2 * c));
}

} // namespace ve
