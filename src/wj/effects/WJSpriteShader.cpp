#include "wj/effects/WJSpriteShader.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/platform/GLContext.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ShaderProgram.h"

std::unordered_map<std::string, ve::ShaderProgram*>* WJSpriteShader::s_glProgramCache = nullptr;

namespace {

void createCache() {
    if (WJSpriteShader::s_glProgramCache) return;
    WJSpriteShader::s_glProgramCache = new std::unordered_map<std::string, ve::ShaderProgram*>(10);
    // Tests start every case from nothing; the game never drops its programs.
    ve::onProcessReset([] {
        for (auto& entry : *WJSpriteShader::s_glProgramCache) entry.second->release();
        delete WJSpriteShader::s_glProgramCache;
        WJSpriteShader::s_glProgramCache = nullptr;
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
    // ShaderProgram binds position 0, colour 1 and texture coordinate 2 before linking and
    // looks up the standard uniforms after.
    ve::ShaderProgram* program = ve::ShaderProgram::create(
        ve::ProgramCache::getVertexSource("PositionTextureColor_noMVP"), fragmentSource);
    if (!program) {
        ve::log(ve::LogPriority::Error, "WJUtils", "%s: %s", "addShader", name.c_str());
        return nullptr;
    }
    createCache();
    program->retain();
    (*s_glProgramCache)[name] = program;
    return program;
}
