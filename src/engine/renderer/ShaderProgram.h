// A linked GLSL ES program made from vertex and fragment sources. Attributes are bound
// to fixed slots (position 0, colour 1, texture coordinate 2) before linking, so every
// program reads the same vertex layout. Compile and link failures are logged with their
// logs and give a null program, never a crash.
//
// Names every engine program uses (and game shaders may rely on):
//   attributes  a_position (vec4), a_color (vec4, 0..1), a_texCoord (vec2)
//   uniforms    u_projection  projection-view matrix (world -> clip space)
//               u_mvp         u_projection * model-view
//               u_modelView   model-view matrix
//               u_texture     sampler on texture unit 0
//   varyings    v_color, v_texCoord (in the standard vertex shaders)
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefCounted.h"

namespace ve {

class ShaderProgram : public RefCounted {
public:
    enum AttributeSlot : unsigned int { kPosition = 0, kColor = 1, kTexCoord = 2 };

    // Compiles, binds the standard attributes, links and looks up the built-in uniforms.
    // Autoreleased; null (with the logs written to the device log) when anything fails.
    static ShaderProgram* create(const std::string& vertexSource, const std::string& fragmentSource);

    ~ShaderProgram() override;

    // Step by step, for callers that bind more attributes before linking.
    bool compile(const std::string& vertexSource, const std::string& fragmentSource);
    void bindAttribLocation(const std::string& name, unsigned int slot);
    bool link();
    // Finds the built-in uniforms and points u_texture at unit 0.
    void updateUniforms();

    unsigned int getProgram() const { return m_program; }
    bool isLinked() const { return m_linked; }
    // Counts compilations: a program compiled again (in a new context) has new uniform
    // locations, so holders of old ones look them up again when this changes.
    uint32_t getBuildCount() const { return m_buildCount; }
    const std::string& getCompileLog() const { return m_compileLog; }
    const std::string& getLinkLog() const { return m_linkLog; }

    // Makes this the current program (through the renderer's state cache).
    void use();

    // -1 when the program has no such active uniform. Cached per name.
    int getUniformLocation(const std::string& name);
    int getAttribLocation(const std::string& name) const;
    bool hasUniform(const std::string& name) { return getUniformLocation(name) >= 0; }

    // Setters make the program current first; a location of -1 is ignored.
    void setUniformInt(int location, int value);
    void setUniformFloat(int location, float value);
    void setUniformVec2(int location, float x, float y);
    void setUniformVec3(int location, float x, float y, float z);
    void setUniformVec4(int location, float x, float y, float z, float w);
    void setUniformMat4(int location, const float* columnMajor16);
    void setUniformSampler(int location, int unit) { setUniformInt(location, unit); }

    // Loads u_projection, u_modelView and u_mvp (projection × model-view).
    void setBuiltinUniforms(const float* projection, const float* modelView);

    // Fragment sources without a #version line get a default float precision in front.
    static std::string withPrecision(const std::string& fragmentSource);

private:
    ShaderProgram() = default;
    unsigned int compileStage(unsigned int type, const std::string& source);
    void destroyObjects();

    unsigned int m_program = 0;
    unsigned int m_vertex = 0;
    unsigned int m_fragment = 0;
    uint32_t m_generation = 0;
    uint32_t m_buildCount = 0;
    bool m_linked = false;
    std::string m_compileLog;
    std::string m_linkLog;
    std::unordered_map<std::string, int> m_uniforms;
    int m_projectionLocation = -1;
    int m_mvpLocation = -1;
    int m_modelViewLocation = -1;
};

} // namespace ve
