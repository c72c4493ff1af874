/*
 * Turns a vertex and a fragment source into one linked GL program. Build() puts the version line
 * in front of both, compiles and links them, and takes over the result only on success. Use() and
 * Uniform() then work on the program of the last successful Build(). The GL calls, the
 * destructor's included, need a current context.
 */
#include "platform/render/GlProgram.h"

#include "platform/render/GlApi.h"

#include <vector>

namespace engine {

std::string ShaderPrelude(bool gles) {
    if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

namespace {

// Returns 0 on failure, with the shader already deleted; on success the caller has to delete it.
GLuint Compile(GLenum type, const std::string& source, std::string* error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so log.data() is a valid empty string when GL reports no log.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    if (error != nullptr) {
        *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    }
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::Build(bool gles, const char* vertexSource, const char* fragmentSource, std::string* error) {
    const std::string prelude = ShaderPrelude(gles);
    const GLuint vs = Compile(GL_VERTEX_SHADER, prelude + vertexSource, error);
    if (vs == 0) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only flagged here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        if (error != nullptr) *error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return false;
    }
    // Swapped only after linking, so a failed rebuild keeps the old program. Uniform locations
    // belong to one link and must be asked for again.
    if (program_ != 0) glDeleteProgram(program_);
    program_ = program;
    return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace engine
