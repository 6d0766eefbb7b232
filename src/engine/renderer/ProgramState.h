// A program together with the uniform values one node draws it with. Nodes keep one
// (shared ones come from ProgramState::getOrCreateShared for the standard programs) and
// the renderer applies it when it draws their commands: the built-in matrices first, then
// every value set here. Two commands with the same program and no values of their own
// may share a draw call; a state with values of its own only batches with itself.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Retained.h"

namespace ve {

class ShaderProgram;

class ProgramState : public RefCounted {
public:
    // Autoreleased; null for a null program.
    static ProgramState* create(ShaderProgram* program);
    // The state without values that every node using a standard program shares.
    static ProgramState* getOrCreateShared(const std::string& programName);
    // A state of its own for a custom program; for null, the shared state of the standard
    // world-space textured program that sprites, labels, particles and tiles draw with.
    static ProgramState* forProgram(ShaderProgram* program);
    // Forgets the shared states (their programs belong to a context that is gone).
    static void dropShared();

    ~ProgramState() override;

    ShaderProgram* getProgram() const { return m_program; }

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, float x, float y);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformMat4(const std::string& name, const Mat4& value);
    // Binds the GL texture on the unit when applied and points the sampler at the unit.
    void setUniformTexture(const std::string& name, int unit, unsigned int textureName);
    void removeUniform(const std::string& name);
    void clearUniforms() { m_values.clear(); }

    bool hasOwnValues() const { return !m_values.empty(); }
    size_t getUniformCount() const { return m_values.size(); }

    // Uses the program, loads the built-in matrices and every value.
    void apply(const Mat4& projection, const Mat4& modelView);
    // Only the values (for a custom command that already set the matrices).
    void applyValues();

private:
    enum class Kind { Int, Float, Vec2, Vec3, Vec4, Mat4, Texture };
    struct Value {
        std::string name;
        Kind kind = Kind::Float;
        int location = -2; // -2: not looked up yet
        int unit = 0;
        unsigned int texture = 0;
        float f[16] = {};
    };

    explicit ProgramState(ShaderProgram* program);
    Value& slot(const std::string& name, Kind kind);

    Retained<ShaderProgram> m_program;
    uint32_t m_lookedUpInBuild = 0; // the program's build the locations belong to
    std::vector<Value> m_values;
};

} // namespace ve
