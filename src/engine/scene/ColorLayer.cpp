/*
 * Draws a rectangle filled with one colour. The quad's corners follow the content size and its
 * vertex colours follow the displayed colour and opacity; both are rewritten when those values
 * change, so drawing only queues the finished quad with the node's transform.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Stage.h"

namespace ve {

ColorLayer* ColorLayer::create() {
    auto* layer = new ColorLayer();
    return created(layer, layer->init());
}
ColorLayer* ColorLayer::create(const Color4B& color) {
    auto* layer = new ColorLayer();
    return created(layer, layer->initWithColor(color));
}
ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* layer = new ColorLayer();
    return created(layer, layer->initWithColor(color, width, height));
}

bool ColorLayer::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool ColorLayer::initWithColor(const Color4B& color) {
    Size win = Stage::getWinSize();
    // The window size is read once, here; the layer keeps it until setContentSize is called.
    return initWithColor(color, win.width, win.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    m_realColor = m_displayedColor = Color3B(color.r, color.g, color.b);
    m_realOpacity = m_displayedOpacity = color.a;
    setContentSize(Size(width, height));
    // The colour fields above were assigned directly, without the setters, so the quad must be
    // refreshed by hand.
    updateColor();
    return true;
}

void ColorLayer::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    updatePositions();
}

void ColorLayer::updatePositions() {
    float w = m_contentSize.width, h = m_contentSize.height;
    m_quad.bl.position = {0, 0, 0};
    m_quad.br.position = {w, 0, 0};
    m_quad.tl.position = {0, h, 0};
    m_quad.tr.position = {w, h, 0};
}

// Stores the colour multiplied by its opacity: red 200 at opacity 128 gives 25600 / 255, cut down
// to 100. The product is computed as int, so it cannot overflow a byte before the division.
void ColorLayer::updateColor() {
    const Color3B& c = getDisplayedColor();
    uint8_t a = getDisplayedOpacity();
    Color4B color(static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                  static_cast<uint8_t>(c.b * a / 255), a);
    m_quad.bl.color = m_quad.br.color = m_quad.tl.color = m_quad.tr.color = color;
}

void ColorLayer::setColor(const Color3B& color) {
    // The base call goes first, because updateColor reads the displayed values it may change.
    Layer::setColor(color);
    updateColor();
}

void ColorLayer::setOpacity(uint8_t opacity) {
    Layer::setOpacity(opacity);
    updateColor();
}

void ColorLayer::updateDisplayedColor(const Color3B& parentColor) {
    Layer::updateDisplayedColor(parentColor);
    updateColor();
}

void ColorLayer::updateDisplayedOpacity(uint8_t parentOpacity) {
    Layer::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void ColorLayer::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // An empty or negative size queues nothing, whereas opacity 0 is still queued.
    if (!renderer || m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
    ProgramState* state = ProgramState::getOrCreateShared("PositionColor");
    if (!state) return;
    // Texture name 0, as the quad is untextured. The corners stay in the node's space and the
    // transform goes along with them.
    m_command.init(getGlobalZOrder(), 0u, state, m_blend, &m_quad, 1, transform);
    renderer->addCommand(&m_command);
}

} // namespace ve
