// What the sprite and the nine-slice sprite share: a texture, the program state they draw
// through (by default the shared state of the world-space textured program), a blend
// function, and vertex colours made from the displayed colour and opacity (premultiplied by
// the opacity when opacity-modifies-colour is on, right for premultiplied textures).
#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/Retained.h"
#include "engine/scene/Node.h"

namespace ve {

class ProgramState;
class ShaderProgram;
class Texture;

class TexturedNode : public Node {
public:
    ~TexturedNode() override;

    Texture* getTexture() const { return m_texture; }

    virtual void setBlendFunc(const BlendFunc& blend) {
        m_blend = blend;
        markDrawingChanged();
    }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    // Null: back to the standard program.
    void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const { return m_programState; }
    // The shared program state of the program (null: the standard one). Without a GL
    // context there is no program; the node then simply draws nothing.
    void setProgram(ShaderProgram* program);
    ShaderProgram* getProgram() const;

protected:
    TexturedNode();
    // Recomputes the vertex colour and hands it to applyColor.
    void updateColor();
    virtual void applyColor(const Color4B& color) = 0;
    // The program state to draw with: the standard one when none is set; null without GL.
    ProgramState* drawingProgramState() {
        if (!m_programState) setProgram(nullptr);
        return m_programState;
    }

    Retained<Texture> m_texture;
    Retained<ProgramState> m_programState;
    bool m_opacityModifyRGB = true;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace ve
