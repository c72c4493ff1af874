#pragma once
// A linked GL shader program (renderer-internal). Sources are written once and
// get their version line from ShaderPrelude(), the only place that differs
// between desktop OpenGL 3.3 and OpenGL ES 3.0 / WebGL 2.

#include <string>

namespace engine {

/// "#version 330 core" or "#version 300 es" with the precision lines ES needs.
std::string ShaderPrelude(bool gles);

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; on failure returns false with the compiler's log in `error`.
    bool Build(bool gles, const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const;
    /// Location of a uniform (-1 when absent or optimised away).
    int Uniform(const char* name) const;
    unsigned int Id() const { return program_; }

private:
    unsigned int program_ = 0;
};

}  // namespace engine
