/*
 * Brackets the sprite's drawing with two queued commands, so the equation changes when the
 * renderer runs the queue, not during visit. In add mode, or when hidden or without a renderer, it
 * queues neither.
 */
#include "wj/effects/WJSpriteBlendEquation.h"

#include "engine/renderer/Renderer.h"

WJSpriteBlendEquation* WJSpriteBlendEquation::create(const std::string& file) {
    return makeWithFile<WJSpriteBlendEquation>(file);
}

WJSpriteBlendEquation* WJSpriteBlendEquation::createWithTexture(ve::Texture* texture) {
    return makeWithTexture<WJSpriteBlendEquation>(texture);
}

void WJSpriteBlendEquation::visit(ve::Renderer* renderer, const ve::Mat4& parentTransform,
                                  uint32_t parentFlags) {
    if (m_blendMode == kAdd || !isVisible() || !renderer) {
        WJSprite::visit(renderer, parentTransform, parentFlags);
        return;
    }
    unsigned int equation = m_blendMode == kSubtract ? ve::BlendEquation::SUBTRACT : ve::BlendEquation::REVERSE_SUBTRACT;
    // The lambda captures the equation by value because it runs after visit has returned. The
    // commands are members for the same reason: the renderer is handed their addresses.
    m_beforeCommand.init(getGlobalZOrder(),
                         [equation] { ve::Renderer::getInstance()->getState().setBlendEquation(equation); });
    renderer->addCommand(&m_beforeCommand);
    WJSprite::visit(renderer, parentTransform, parentFlags);
    // Queued after the children, at the same z-order: everything drawn in between subtracts.
    m_afterCommand.init(getGlobalZOrder(),
                        [] { ve::Renderer::getInstance()->getState().setBlendEquation(ve::BlendEquation::ADD); });
    renderer->addCommand(&m_afterCommand);
}
