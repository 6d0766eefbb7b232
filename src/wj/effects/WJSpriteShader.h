// WJSpriteShader: the process-wide cache of the framework's own fragment programs. Each
// program is compiled once, on first request, from the engine's world-space
// position-texture-colour vertex shader and a fragment source of the framework, and kept
// under a short name ("gray", ...) for the life of the process.
#pragma once

#include <string>
#include <unordered_map>

namespace ve {
class ShaderProgram;
}

class WJSpriteShader {
public:
    // The cached program of the name, compiled and cached first when there is none. Null
    // (logged) when it does not compile or there is no GL context.
    static ve::ShaderProgram* addShader(const std::string& name, const std::string& fragmentSource);
    // The cached program, or null.
    static ve::ShaderProgram* getShader(const std::string& name);

    // Retained programs by name; created on first use.
    static std::unordered_map<std::string, ve::ShaderProgram*>* s_glProgramCache;
};
