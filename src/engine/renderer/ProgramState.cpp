/*
 * Keeps a shader program with a list of named uniform values and loads them into GL when a command
 * is drawn. Setters only record values on the CPU through slot, so they need no GL context;
 * applyValues looks up locations lazily and sends everything. States without values for the
 * standard programs are kept in one shared map, filled on request and emptied when the context is
 * lost or the process is reset.
 */
#include "engine/renderer/ProgramState.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <unordered_map>

#include "engine/base/ProcessReset.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderProgram.h"

namespace ve {

namespace {
std::unordered_map<std::string, ProgramState*>* g_shared = nullptr;

// Deletes the map too, so that the next getOrCreateShared makes a new one and registers this hook
// again.
void releaseShared() {
    if (!g_shared) return;
    for (auto& entry : *g_shared) entry.second->release();
    delete g_shared;
    g_shared = nullptr;
}
} // namespace

// Empties the map but keeps it, since its process reset hook is still registered. Nodes that
// retained a shared state keep the old object; new requests get a new one.
void ProgramState::dropShared() {
    if (!g_shared) return;
    for (auto& entry : *g_shared) entry.second->release();
    g_shared->clear();
}

ProgramState* ProgramState::create(ShaderProgram* program) {
    if (!program) return nullptr;
    auto* state = new ProgramState(program);
    return created(state);
}

ProgramState* ProgramState::forProgram(ShaderProgram* program) {
    return program ? create(program) : getOrCreateShared("PositionTextureColor_noMVP");
}

ProgramState* ProgramState::getOrCreateShared(const std::string& programName) {
    if (!g_shared) {
        g_shared = new std::unordered_map<std::string, ProgramState*>();
        onProcessReset(releaseShared);
    }
    auto found = g_shared->find(programName);
    if (found != g_shared->end()) return found->second;
    ShaderProgram* program = ProgramCache::getInstance()->getProgram(programName);
    // Nothing is stored on failure, so a request made later, with a context present, can still
    // succeed.
    if (!program) return nullptr;
    // The map keeps the reference that comes with the new object, and releaseShared or dropShared
    // gives it back. Unlike in create, the state is not passed through created().
    auto* state = new ProgramState(program);
    g_shared->emplace(programName, state);
    return state;
}

ProgramState::ProgramState(ShaderProgram* program) : m_program(program) {}

ProgramState::~ProgramState() = default;

// Finds the value by name or appends it, so one name has one entry. Setting a name again with
// another type changes the kind and keeps the location, which depends on the name alone. The
// returned reference holds only until the next append, which may move the vector.
ProgramState::Value& ProgramState::slot(const std::string& name, Kind kind) {
    for (auto& value : m_values)
        if (value.name == name) {
            value.kind = kind;
            return value;
        }
    m_values.push_back(Value{});
    m_values.back().name = name;
    m_values.back().kind = kind;
    return m_values.back();
}

void ProgramState::setUniformInt(const std::string& name, int value) {
    // Integers share the float storage and are cast back when sent; a float holds whole numbers
    // exactly up to 16777216.
    slot(name, Kind::Int).f[0] = float(value);
}

void ProgramState::setUniformFloat(const std::string& name, float value) {
    slot(name, Kind::Float).f[0] = value;
}

void ProgramState::setUniformVec2(const std::string& name, float x, float y) {
    Value& v = slot(name, Kind::Vec2);
    v.f[0] = x;
    v.f[1] = y;
}

void ProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
    Value& v = slot(name, Kind::Vec3);
    v.f[0] = x;
    v.f[1] = y;
    v.f[2] = z;
}

void ProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    Value& v = slot(name, Kind::Vec4);
    v.f[0] = x;
    v.f[1] = y;
    v.f[2] = z;
    v.f[3] = w;
}

void ProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    Value& v = slot(name, Kind::Mat4);
    std::copy(value.m, value.m + 16, v.f);
}

void ProgramState::setUniformTexture(const std::string& name, int unit, GLuint textureName) {
    Value& v = slot(name, Kind::Texture);
    v.unit = unit;
    v.texture = textureName;
}

void ProgramState::removeUniform(const std::string& name) {
    m_values.erase(
        std::remove_if(m_values.begin(), m_values.end(), [&](const Value& v) { return v.name == name; }),
        m_values.end());
}

void ProgramState::apply(const Mat4& projection, const Mat4& modelView) {
    m_program->use();
    m_program->setBuiltinUniforms(projection.m, modelView.m);
    applyValues();
}

void ProgramState::applyValues() {
    m_program->use();
    GLState& gl = Renderer::getInstance()->getState();
    // A rebuilt program may place its uniforms elsewhere, so a changed build count sends every
    // location back to -2. Values added between builds start at -2 and are looked up on their own
    // below.
    if (m_lookedUpInBuild != m_program->getBuildCount()) {
        m_lookedUpInBuild = m_program->getBuildCount();
        for (auto& v : m_values) v.location = -2;
    }
    for (auto& v : m_values) {
        if (v.location == -2) v.location = m_program->getUniformLocation(v.name);
        // The failed lookup stays cached as a negative number other than -2, so a name the program
        // does not use costs one lookup per build.
        if (v.location < 0) continue;
        switch (v.kind) {
        case Kind::Int:
            glUniform1i(v.location, int(v.f[0]));
            break;
        case Kind::Float:
            glUniform1f(v.location, v.f[0]);
            break;
        case Kind::Vec2:
            glUniform2f(v.location, v.f[0], v.f[1]);
            break;
        case Kind::Vec3:
            glUniform3f(v.location, v.f[0], v.f[1], v.f[2]);
            break;
        case Kind::Vec4:
            glUniform4f(v.location, v.f[0], v.f[1], v.f[2], v.f[3]);
            break;
        case Kind::Mat4:
            // The 16 floats are sent in column order; ES 2 accepts no other value than GL_FALSE
            // for the transpose flag.
            glUniformMatrix4fv(v.location, 1, GL_FALSE, v.f);
            break;
        case Kind::Texture:
            // Bound through the renderer's state object, so that its record of bound textures
            // stays in step with GL.
            gl.bindTexture(v.unit, v.texture);
            glUniform1i(v.location, v.unit);
            break;
        }
    }
    // Batched draws bind their texture on unit 0 right after; leave that unit active.
    gl.activeTextureUnit(0);
}

} // namespace ve
