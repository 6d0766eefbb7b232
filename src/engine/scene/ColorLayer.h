// A layer filled with one colour: the node colour and opacity (so colour and fade actions
// work on it), drawn as one quad with the position-colour program.
#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/Layer.h"

namespace ve {

class ColorLayer : public Layer {
public:
    // The size of the design resolution, transparent black... unless a colour is given.
    static ColorLayer* create();
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize(Size(width, m_contentSize.height)); }
    void changeHeight(float height) { setContentSize(Size(m_contentSize.width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void setContentSize(const Size& size) override;
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    const V3F_C4B_T2F_Quad& getQuad() const { return m_quad; }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ColorLayer() = default;
    void updatePositions();
    // Vertex colours, premultiplied (the quad blends as premultiplied alpha).
    virtual void updateColor();

    V3F_C4B_T2F_Quad m_quad;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    QuadCommand m_command;
};

} // namespace ve
