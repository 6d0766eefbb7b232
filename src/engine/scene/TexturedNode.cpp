/*
 * Turns the displayed colour and opacity into one vertex colour. The setters and the cascade hooks
 * let Node update its values first, then updateColor reads them and hands the result to the
 * subclass through applyColor. That call is pure virtual here, so updateColor must not run from
 * this class's constructor or destructor.
 */
#include "engine/scene/TexturedNode.h"

#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Texture.h"

namespace ve {

TexturedNode::TexturedNode() = default;
TexturedNode::~TexturedNode() = default;

void TexturedNode::updateColor() {
    const Color3B& c = getDisplayedColor();
    uint8_t a = getDisplayedOpacity();
    Color4B color(c.r, c.g, c.b, a);
    if (m_opacityModifyRGB) {
        // The product is an int, so it cannot overflow the byte, and the division rounds down: red
        // 200 at opacity 128 gives 25600 / 255 = 100.
        color.r = static_cast<uint8_t>(c.r * a / 255);
        color.g = static_cast<uint8_t>(c.g * a / 255);
        color.b = static_cast<uint8_t>(c.b * a / 255);
    }
    applyColor(color);
}

void TexturedNode::setOpacityModifyRGB(bool modify) {
    if (modify == m_opacityModifyRGB) return;
    m_opacityModifyRGB = modify;
    updateColor();
}

void TexturedNode::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void TexturedNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void TexturedNode::setColor(const Color3B& color) {
    Node::setColor(color);
    updateColor();
}

void TexturedNode::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    updateColor();
}

void TexturedNode::setProgramState(ProgramState* state) {
    if (!state) {
        setProgram(nullptr);
        return;
    }
    m_programState = state;
    markDrawingChanged();
}

void TexturedNode::setProgram(ShaderProgram* program) {
    m_programState = ProgramState::forProgram(program);
    markDrawingChanged();
}

ShaderProgram* TexturedNode::getProgram() const {
    return m_programState ? m_programState->getProgram() : nullptr;
}

} // namespace ve
