/*
 * Holds the GLSL sources of the standard programs and a map from names to built programs. A
 * request that misses in the map goes to makeStandard, which picks the sources by name, builds the
 * program, loads starting uniform values and stores it, so the next request is a plain lookup.
 * Each map entry owns one reference, which is given back when the entry is replaced or removed, or
 * when the cache is destroyed.
 */
#include "engine/renderer/ProgramCache.h"

#include "engine/base/ProcessReset.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/ShaderProgram.h"

namespace ve {

namespace {

ProgramCache* g_instance = nullptr;

const char* kTexturedMvpVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kTexturedWorldVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kTexturedFragment = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* kColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
uniform float u_pointSize;
varying vec4 v_color;
void main() {
    gl_Position = u_mvp * a_position;
    gl_PointSize = u_pointSize;
    v_color = a_color;
}
)";

const char* kColorFragment = R"(
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

const char* kUniformColorVertex = R"(
attribute vec4 a_position;
uniform mat4 u_mvp;
uniform float u_pointSize;
void main() {
    gl_Position = u_mvp * a_position;
    gl_PointSize = u_pointSize;
}
)";

const char* kUniformColorFragment = R"(
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color;
}
)";

// Red 1 with text alpha 0.5 on a white vertex and coverage 0.5 is written as red 0.25, alpha 0.25:
// the colour is already multiplied by its alpha.
const char* kLabelFragment = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_textColor;
void main() {
    vec4 c = v_color * u_textColor;
    gl_FragColor = vec4(c.rgb * c.a, c.a) * texture2D(u_texture, v_texCoord).a;
}
)";

// The vertex colour's rgb is ignored here; its alpha fades the outline together with the text.
// Effect alpha 0.5 and vertex alpha 0.5 leave 0.25 before coverage.
const char* kLabelOutlineFragment = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_effectColor;
void main() {
    float a = u_effectColor.a * v_color.a;
    gl_FragColor = vec4(u_effectColor.rgb * a, a) * texture2D(u_texture, v_texCoord).a;
}
)";

} // namespace

ProgramCache* ProgramCache::getInstance() {
    if (!g_instance) {
        g_instance = new ProgramCache();
        // Clearing the pointer as well as deleting lets a later getInstance build a new cache and
        // register this hook again.
        onProcessReset([] {
            delete g_instance;
            g_instance = nullptr;
        });
    }
    return g_instance;
}

ProgramCache::~ProgramCache() {
    removeAll();
}

std::string ProgramCache::getVertexSource(const std::string& name) {
    // The label programs differ from the plain textured one in their fragment shader alone, so
    // they share its vertex source.
    if (name == "PositionTextureColor" || name == "Label" || name == "LabelOutline")
        return kTexturedMvpVertex;
    if (name == "PositionTextureColor_noMVP") return kTexturedWorldVertex;
    if (name == "PositionColor") return kColorVertex;
    if (name == "PositionUColor") return kUniformColorVertex;
    return "";
}

std::string ProgramCache::getFragmentSource(const std::string& name) {
    if (name == "PositionTextureColor" || name == "PositionTextureColor_noMVP") return kTexturedFragment;
    if (name == "PositionColor") return kColorFragment;
    if (name == "PositionUColor") return kUniformColorFragment;
    if (name == "Label") return kLabelFragment;
    if (name == "LabelOutline") return kLabelOutlineFragment;
    return "";
}

ShaderProgram* ProgramCache::makeStandard(const std::string& name) {
    std::string vertex = getVertexSource(name);
    // An empty vertex source is how an unknown name shows, so such a name stops here before any GL
    // work.
    if (vertex.empty() || !GLContext::isCurrent()) return nullptr;
    ShaderProgram* program = ShaderProgram::create(vertex, getFragmentSource(name));
    if (!program) return nullptr;
    // Uniforms whose zero default would draw nothing.
    program->setUniformFloat(program->getUniformLocation("u_pointSize"), 1.0f);
    program->setUniformVec4(program->getUniformLocation("u_color"), 1.0f, 1.0f, 1.0f, 1.0f);
    program->setUniformVec4(program->getUniformLocation("u_textColor"), 1.0f, 1.0f, 1.0f, 1.0f);
    // Opaque black: with the zero default the outline's alpha would be 0 and nothing would show.
    program->setUniformVec4(program->getUniformLocation("u_effectColor"), 0.0f, 0.0f, 0.0f, 1.0f);
    addProgram(program, name);
    return program;
}

ShaderProgram* ProgramCache::getProgram(const std::string& name) {
    auto found = m_programs.find(name);
    if (found != m_programs.end()) return found->second;
    // A failed build is not stored, so each later request for that name tries again.
    return makeStandard(name);
}

void ProgramCache::addProgram(ShaderProgram* program, const std::string& name) {
    if (!program) return;
    // Retained before the old entry is released: adding the program already stored under this name
    // could otherwise destroy it between the two steps.
    program->retain();
    auto found = m_programs.find(name);
    if (found != m_programs.end()) {
        found->second->release();
        found->second = program;
        return;
    }
    m_programs.emplace(name, program);
}

void ProgramCache::removeProgram(const std::string& name) {
    auto found = m_programs.find(name);
    if (found == m_programs.end()) return;
    // The cache's reference goes first, while the iterator is valid; a program retained elsewhere
    // lives on without its name.
    found->second->release();
    m_programs.erase(found);
}

void ProgramCache::removeAll() {
    for (auto& entry : m_programs) entry.second->release();
    m_programs.clear();
}

} // namespace ve
