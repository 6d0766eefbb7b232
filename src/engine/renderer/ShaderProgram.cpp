/*
 * Builds a GL program from two sources in a fixed order: compile both stages, bind attribute
 * slots, link, look up the built-in uniforms. A failing step deletes the GL objects made so far
 * and keeps its text in the compile or link log. The object remembers the context generation it
 * was built in, because its GL names mean something only there. After linking, uniform locations
 * are cached by name, and each setter makes the program current through the renderer before it
 * writes.
 */
#include "engine/renderer/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/Renderer.h"

namespace ve {

namespace {

const char* stageName(GLenum type) {
    return type == GL_VERTEX_SHADER ? "vertex" : "fragment";
}

// GL counts the terminating zero in the length, so a length of 1 is an empty log just as 0 is.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "";
    std::vector<char> text(static_cast<size_t>(length));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return std::string(text.data());
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "";
    std::vector<char> text(static_cast<size_t>(length));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return std::string(text.data());
}

// Column-major product a * b, where element (row, col) sits at col * 4 + row. For example out[12],
// the x translation, is a[0]*b[12] + a[4]*b[13] + a[8]*b[14] + a[12]*b[15]. The result is written
// while the inputs are still being read, so out must not be a or b.
void multiply(const float* a, const float* b, float* out) {
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
            out[col * 4 + row] = sum;
        }
}

} // namespace

ShaderProgram* ShaderProgram::create(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* program = new ShaderProgram();
    if (!program->compile(vertexSource, fragmentSource)) {
        program->release();
        return nullptr;
    }
    // Slot bindings take effect only at the next link, so these must stay between compile() and
    // link().
    program->bindAttribLocation("a_position", kPosition);
    program->bindAttribLocation("a_color", kColor);
    program->bindAttribLocation("a_texCoord", kTexCoord);
    if (!program->link()) {
        program->release();
        return nullptr;
    }
    program->updateUniforms();
    return created(program);
}

ShaderProgram::~ShaderProgram() {
    destroyObjects();
}

void ShaderProgram::destroyObjects() {
    // GL objects go away with their context, and in a later one the same numbers may name other
    // objects. The deletes therefore run only while the context that made them is alive.
    if (GLContext::isAlive(m_generation)) {
        if (m_vertex) glDeleteShader(m_vertex);
        if (m_fragment) glDeleteShader(m_fragment);
        if (m_program) {
            // GL may give a deleted program's number to a new program, so the renderer is told to
            // forget it before it is freed.
            Renderer::forgetProgram(m_program);
            glDeleteProgram(m_program);
        }
    }
    // Zeroed names make a second call harmless. The cached locations belong to the program just
    // dropped, so they go too.
    m_vertex = m_fragment = m_program = 0;
    m_linked = false;
    m_uniforms.clear();
}

std::string ShaderProgram::withPrecision(const std::string& fragmentSource) {
    // GLSL ES allows only comments and blanks ahead of #version, so such a source cannot take a
    // prefix and must state its own float precision. The others need one because fragment shaders
    // have no default for float.
    if (fragmentSource.find("#version") != std::string::npos) return fragmentSource;
    return "#ifdef GL_ES\nprecision mediump float;\n#endif\n" + fragmentSource;
}

GLuint ShaderProgram::compileStage(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    if (!shader) {
        m_compileLog += std::string(stageName(type)) + ": glCreateShader failed\n";
        return 0;
    }
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    std::string log = shaderLog(shader);
    // The log is kept on success too, since a driver may give warnings. Both stages append to the
    // same text, each under its stage name.
    if (!log.empty()) m_compileLog += std::string(stageName(type)) + ": " + log;
    if (ok == GL_TRUE) return shader;
    VE_LOGE("ShaderProgram", "%s shader does not compile: %s", stageName(type), log.c_str());
    glDeleteShader(shader);
    return 0;
}

bool ShaderProgram::compile(const std::string& vertexSource, const std::string& fragmentSource) {
    // This must come before m_generation is overwritten below: whether the old objects may be
    // deleted depends on the generation they were made in.
    destroyObjects();
    m_compileLog.clear();
    m_linkLog.clear();
    if (!GLContext::isCurrent()) {
        m_compileLog = "no GL context";
        VE_LOGW("ShaderProgram", "cannot compile a program without a GL context");
        return false;
    }
    m_generation = GLContext::generation();
    // Counts every attempt that reaches GL, including one that then fails; a call without a
    // context leaves it unchanged.
    ++m_buildCount;
    m_vertex = compileStage(GL_VERTEX_SHADER, vertexSource);
    m_fragment = compileStage(GL_FRAGMENT_SHADER, withPrecision(fragmentSource));
    // Checked only after both stages have been tried, so one failed build reports the errors of
    // both.
    if (!m_vertex || !m_fragment) {
        destroyObjects();
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, m_vertex);
    glAttachShader(m_program, m_fragment);
    return true;
}

void ShaderProgram::bindAttribLocation(const std::string& name, GLuint slot) {
    // After linking, a binding would change nothing until another link, so it is ignored.
    if (!m_program || m_linked) return;
    glBindAttribLocation(m_program, slot, name.c_str());
}

bool ShaderProgram::link() {
    if (!m_program) return false;
    glLinkProgram(m_program);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    // Read before the failure branch, because destroyObjects() deletes the program that holds the
    // log.
    m_linkLog = programLog(m_program);
    if (ok != GL_TRUE) {
        VE_LOGE("ShaderProgram", "program does not link: %s", m_linkLog.c_str());
        destroyObjects();
        return false;
    }
    // The shaders are no longer needed once the program is linked.
    glDetachShader(m_program, m_vertex);
    // Detached first: GL only marks an attached shader for deletion and keeps it until it is
    // detached.
    glDetachShader(m_program, m_fragment);
    glDeleteShader(m_vertex);
    glDeleteShader(m_fragment);
    m_vertex = m_fragment = 0;
    m_linked = true;
    return true;
}

void ShaderProgram::updateUniforms() {
    if (!m_linked) return;
    m_projectionLocation = getUniformLocation("u_projection");
    m_mvpLocation = getUniformLocation("u_mvp");
    m_modelViewLocation = getUniformLocation("u_modelView");
    // Writing the sampler leaves this program current as a side effect. Without a u_texture the
    // location is -1 and nothing happens.
    setUniformSampler(getUniformLocation("u_texture"), 0);
}

void ShaderProgram::use() {
    if (!m_linked) return;
    Renderer::getInstance()->getState().useProgram(m_program);
}

GLint ShaderProgram::getUniformLocation(const std::string& name) {
    if (!m_linked) return -1;
    auto found = m_uniforms.find(name);
    if (found != m_uniforms.end()) return found->second;
    GLint location = glGetUniformLocation(m_program, name.c_str());
    // A result of -1 is cached as well, so a name the program lacks is asked of GL only once.
    m_uniforms.emplace(name, location);
    return location;
}

GLint ShaderProgram::getAttribLocation(const std::string& name) const {
    if (!m_linked) return -1;
    return glGetAttribLocation(m_program, name.c_str());
}

void ShaderProgram::setUniformInt(GLint location, int value) {
    if (location < 0) return;
    // glUniform calls write to whichever program is current, so use() has to come first here and
    // in the setters below.
    use();
    glUniform1i(location, value);
}

void ShaderProgram::setUniformFloat(GLint location, float value) {
    if (location < 0) return;
    use();
    glUniform1f(location, value);
}

void ShaderProgram::setUniformVec2(GLint location, float x, float y) {
    if (location < 0) return;
    use();
    glUniform2f(location, x, y);
}

void ShaderProgram::setUniformVec3(GLint location, float x, float y, float z) {
    if (location < 0) return;
    use();
    glUniform3f(location, x, y, z);
}

void ShaderProgram::setUniformVec4(GLint location, float x, float y, float z, float w) {
    if (location < 0) return;
    use();
    glUniform4f(location, x, y, z, w);
}

void ShaderProgram::setUniformMat4(GLint location, const float* columnMajor16) {
    if (location < 0 || !columnMajor16) return;
    use();
    // OpenGL ES 2 accepts only GL_FALSE for transpose, which is why callers must pass column-major
    // data.
    glUniformMatrix4fv(location, 1, GL_FALSE, columnMajor16);
}

void ShaderProgram::setBuiltinUniforms(const float* projection, const float* modelView) {
    setUniformMat4(m_projectionLocation, projection);
    setUniformMat4(m_modelViewLocation, modelView);
    // The product is computed only for programs that read u_mvp. Those need both matrices to be
    // non-null, as multiply() reads them unchecked.
    if (m_mvpLocation < 0) return;
    float mvp[16];
    multiply(projection, modelView, mvp);
    setUniformMat4(m_mvpLocation, mvp);
}

} // namespace ve
