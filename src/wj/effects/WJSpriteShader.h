// WJSpriteShader: a framework sprite drawn through a fragment program of the framework
// instead of the standard one, optionally with a second "mask" picture sampled at the
// same texture coordinate (uniform u_mask on texture unit 1). Subclasses name their
// program and give its source; per-draw uniforms are set in onDrawBindParameters.
//
// It also keeps the process-wide cache of the framework's programs: each is compiled once,
// on first request, from the engine's world-space position-texture-colour vertex shader
// and kept under a short name ("gray", "blurQuick", ...) for the life of the process.
// When the engine makes a new GL context the cached programs are compiled again in place,
// so sprites holding them keep drawing.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Retained.h"
#include "engine/renderer/Texture.h"
#include "wj/effects/WJSpriteBlendEquation.h"

namespace ve {
class ProgramState;
class ShaderProgram;
class Texture;
} // namespace ve

class WJSpriteShader : public WJSpriteBlendEquation {
public:
    // The cached program of the name, compiled and cached first when there is none. Null
    // when it does not compile or link (logged with the compiler's log, nothing cached) or
    // there is no GL context.
    static ve::ShaderProgram* addShader(const std::string& name, const std::string& fragmentSource);
    // The cached program, or null.
    static ve::ShaderProgram* getShader(const std::string& name);

    // Retained programs by name; created on first use.
    static std::unordered_map<std::string, ve::ShaderProgram*>* s_glProgramCache;

    ~WJSpriteShader() override;

    // After the ordinary set-up the sprite's program becomes its shader (once); when the
    // shader cannot be had it keeps the standard program.
    using WJSpriteBlendEquation::initWithTexture;
    bool initWithTexture(ve::Texture* texture, const ve::Rect& rect, bool rotated) override;

    void setMaskTexture(ve::Texture* texture);
    ve::Texture* getMaskTexture() const { return m_maskTexture; }
    // True once the sprite draws with its own program.
    bool isShaderInstalled() const { return m_shader != nullptr; }

    void draw(ve::Renderer* renderer, const ve::Mat4& transform, uint32_t flags) override;

protected:
    WJSpriteShader() = default;

    virtual std::string getShaderFrag() { return ""; }
    virtual std::string getShaderName() { return ""; }
    virtual void onInit() {}
    virtual void onDrawBindParameters(ve::ProgramState* /*state*/) {}
    virtual void onInitShaderEnded() {}

    // (1 / texture width, 1 / texture height) in pixels: one texel in texture coordinates.
    void bindResolution(ve::ProgramState* state);

    ve::Retained<ve::Texture> m_maskTexture;
    int m_maskLocation = -1;
    ve::ShaderProgram* m_shader = nullptr; // kept alive by the cache and the program state
};
