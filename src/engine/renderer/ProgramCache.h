// Named shader programs, made once and kept for the life of the GL context. The standard
// programs are made on first request:
//
//   "PositionTextureColor"        u_mvp × a_position; colour × texel. For custom draws
//                                  with their own model-view matrix.
//   "PositionTextureColor_noMVP"  u_projection × a_position: the vertices are already in
//                                  world space (design points), which is what batched
//                                  sprites send, so a game fragment shader written on top
//                                  of this vertex shader draws sprites unchanged.
//   "PositionColor"               u_mvp × a_position; the vertex colour; point size
//                                  u_pointSize (1 by default).
//   "PositionUColor"              u_mvp × a_position; the uniform colour u_color (vec4),
//                                  point size u_pointSize (1 by default).
//   "Label"                       glyph coverage (texel alpha) × v_color × u_textColor,
//                                  written premultiplied (blend with ALPHA_PREMULTIPLIED).
//   "LabelOutline"                glyph coverage × u_effectColor (opacity from v_color),
//                                  premultiplied; drawn under the plain glyphs.
//
// Batched triangles always reach the GPU in world space with u_mvp = u_projection, so
// every program above (and any game program built on one of these vertex shaders) can
// draw a triangles command.
#pragma once

#include <string>
#include <unordered_map>

namespace ve {

class ShaderProgram;

class ProgramCache {
public:
    static ProgramCache* getInstance();

    // The program under the name; a standard one is made on first request. Null for an
    // unknown name or without a GL context.
    ShaderProgram* getProgram(const std::string& name);
    // Keeps (retains) a program under a name; replaces any program of that name.
    void addProgram(ShaderProgram* program, const std::string& name);
    void removeProgram(const std::string& name);
    bool hasProgram(const std::string& name) const { return m_programs.count(name) > 0; }
    // Forgets every program (their GL objects die with the context).
    void removeAll();

    // Sources of the standard programs ("" for other names), for game shaders that reuse
    // a standard vertex shader with a fragment shader of their own.
    static std::string getVertexSource(const std::string& name);
    static std::string getFragmentSource(const std::string& name);

    ~ProgramCache();

private:
    ProgramCache() = default;
    ShaderProgram* makeStandard(const std::string& name);

    std::unordered_map<std::string, ShaderProgram*> m_programs; // retained
};

} // namespace ve
