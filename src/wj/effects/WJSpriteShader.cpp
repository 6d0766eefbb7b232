#include "wj/effects/WJSpriteShader.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Texture.h"

std::unordered_map<std::string, ve::ShaderProgram*>* WJSpriteShader::s_glProgramCache = nullptr;

namespace {

const char* kVertexName = "PositionTextureColor_noMVP";
const int kMaskUnit = 1;

// The fragment source of every cached program, to build it again in a new context.
std::unordered_map<std::string, std::string>* g_sources = nullptr;

// Compiles and links a program object again from its sources, keeping the object (and so
// every program state that holds it).
void rebuild(const std::string& name, ve::ShaderProgram* program, const std::string& fragmentSource) {
    bool ok = program->compile(ve::ProgramCache::getVertexSource(kVertexName), fragmentSource);
    if (ok) {
        program->bindAttribLocation("a_position", ve::ShaderProgram::kPosition);
        program->bindAttribLocation("a_color", ve::ShaderProgram::kColor);
        program->bindAttribLocation("a_texCoord", ve::ShaderProgram::kTexCoord);
        ok = program->link();
    }
    if (!ok) {
        ve::log(ve::LogPriority::Error, "WJUtils", "%s: %s", "rebuildShader", name.c_str());
        return;
    }
    program->updateUniforms();
}

void rebuildAll() {
    if (!WJSpriteShader::s_glProgramCache || !g_sources) return;
    for (auto& entry : *WJSpriteShader::s_glProgramCache)
        rebuild(entry.first, entry.second, (*g_sources)[entry.first]);
}

void createCache() {
    if (WJSpriteShader::s_glProgramCache) return;
    WJSpriteShader::s_glProgramCache = new std::unordered_map<std::string, ve::ShaderProgram*>(10);
    g_sources = new std::unordered_map<std::string, std::string>();
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        ve::GLContext::addReadyHook(rebuildAll);
    }
    // Tests start every case from nothing; the game never drops its programs.
    ve::onProcessReset([] {
        for (auto& entry : *WJSpriteShader::s_glProgramCache) entry.second->release();
        delete WJSpriteShader::s_glProgramCache;
        WJSpriteShader::s_glProgramCache = nullptr;
        delete g_sources;
        g_sources = nullptr;
    });
}

} // namespace

ve::ShaderProgram* WJSpriteShader::getShader(const std::string& name) {
    if (!s_glProgramCache) return nullptr;
    auto found = s_glProgramCache->find(name);
    return found == s_glProgramCache->end() ? nullptr : found->second;
}

ve::ShaderProgram* WJSpriteShader::addShader(const std::string& name, const std::string& fragmentSource) {
    if (ve::ShaderProgram* cached = getShader(name)) return cached;
    if (!ve::GLContext::isCurrent()) return nullptr;
    // ShaderProgram binds position 0, colour 1 and texture coordinate 2 before linking,
    // looks up the standard uniforms after, and logs the compiler's or linker's log.
    ve::ShaderProgram* program =
        ve::ShaderProgram::create(ve::ProgramCache::getVertexSource(kVertexName), fragmentSource);
    if (!program) {
        ve::log(ve::LogPriority::Error, "WJUtils", "%s: %s", "addShader", name.c_str());
        return nullptr;
    }
    createCache();
    program->retain();
    (*s_glProgramCache)[name] = program;
    (*g_sources)[name] = fragmentSource;
    return program;
}

WJSpriteShader::~WJSpriteShader() = default;

bool WJSpriteShader::initWithTexture(ve::Texture* texture, const ve::Rect& rect, bool rotated) {
    if (!WJSpriteBlendEquation::initWithTexture(texture, rect, rotated)) return false;
    if (m_shader || !texture) return true;
    onInit();
    std::string name = getShaderName();
    ve::ShaderProgram* program = name.empty() ? nullptr : addShader(name, getShaderFrag());
    if (!program) return true; // logged; the standard program draws the picture
    m_maskLocation = program->getUniformLocation("u_mask");
    setProgram(program);
    if (getProgram() != program) return true;
    m_shader = program;
    onInitShaderEnded();
    return true;
}

void WJSpriteShader::setMaskTexture(ve::Texture* texture) {
    m_maskTexture = texture;
}

void WJSpriteShader::bindResolution(ve::ProgramState* state) {
    if (!m_texture || m_texture->getPixelsWide() <= 0 || m_texture->getPixelsHigh() <= 0) return;
    state->setUniformVec2("resolution", 1.0f / float(m_texture->getPixelsWide()),
                          1.0f / float(m_texture->getPixelsHigh()));
}

void WJSpriteShader::draw(ve::Renderer* renderer, const ve::Mat4& transform, uint32_t flags) {
    ve::ProgramState* state = getProgramState();
    // The grey switch may have put another program in; its uniforms are not ours.
    if (m_shader && state && state->getProgram() == m_shader) {
        if (m_maskTexture && m_maskLocation >= 0)
            state->setUniformTexture("u_mask", kMaskUnit, m_maskTexture->getName());
        else
            state->removeUniform("u_mask");
        onDrawBindParameters(state);
    }
    WJSpriteBlendEquation::draw(renderer, transform, flags);
}
