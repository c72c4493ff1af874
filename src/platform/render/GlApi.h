/*
 * Routes gl calls on the desktop through a table of pointers filled at run time, while the web
 * build takes plain GLES 3 declarations. One list of names produces both the members of
 * EpoxyPointers and, in LoadEpoxy(), the symbol lookups. The macros further down then turn each
 * listed gl name into a call through Epoxy(), which loads the table on first use. A newly used
 * function therefore needs an entry in the list and an #undef/#define pair, and the two have to
 * agree.
 */
#pragma once
// The one place the renderer takes its OpenGL declarations from: libepoxy on the
// desktop (OpenGL 3.3 core or GLES 3), the browser's WebGL 2 (GLES 3) on the web.
//
// On the desktop libepoxy is opened with the first window, not linked
// (SharedLibrary.h), so a headless run does not load it: each gl function below
// calls through libepoxy's own pointer for it, found in the opened library. A gl
// function the renderer starts to use goes on the list (else the link fails: the
// program has no libepoxy to find it in).

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>

// The macro passed as X decides what a name becomes: for Clear it is once a member declared from
// epoxy_glClear and once a lookup of the string "epoxy_glClear". Names stand without their gl
// prefix so that the macros below, which replace whole gl names, cannot touch them. Each line but
// the last must end in a backslash, and a // comment between them would swallow the rest of the
// list.
#define ENGINE_GL_FUNCTIONS(X)        \
    X(ActiveTexture)                  \
    X(AttachShader)                   \
    X(BeginQuery)                     \
    X(BindBuffer)                     \
    X(BindFramebuffer)                \
    X(BindRenderbuffer)               \
    X(BindTexture)                    \
    X(BindVertexArray)                \
    X(BlendFunc)                      \
    X(BlendFuncSeparate)              \
    X(BlitFramebuffer)                \
    X(BufferData)                     \
    X(CheckFramebufferStatus)         \
    X(Clear)                          \
    X(ClearColor)                     \
    X(CompileShader)                  \
    X(CreateProgram)                  \
    X(CreateShader)                   \
    X(CullFace)                       \
    X(DeleteBuffers)                  \
    X(DeleteFramebuffers)             \
    X(DeleteProgram)                  \
    X(DeleteQueries)                  \
    X(DeleteRenderbuffers)            \
    X(DeleteShader)                   \
    X(DeleteTextures)                 \
    X(DeleteVertexArrays)             \
    X(DepthFunc)                      \
    X(DepthMask)                      \
    X(Disable)                        \
    X(DrawArrays)                     \
    X(DrawElementsInstanced)          \
    X(Enable)                         \
    X(EnableVertexAttribArray)        \
    X(EndQuery)                       \
    X(Finish)                         \
    X(FramebufferRenderbuffer)        \
    X(FramebufferTexture2D)           \
    X(FrontFace)                      \
    X(GenBuffers)                     \
    X(GenFramebuffers)                \
    X(GenQueries)                     \
    X(GenRenderbuffers)               \
    X(GenTextures)                    \
    X(GenVertexArrays)                \
    X(GenerateMipmap)                 \
    X(GetError)                       \
    X(GetIntegerv)                    \
    X(GetProgramInfoLog)              \
    X(GetProgramiv)                   \
    X(GetQueryObjectuiv)              \
    X(GetShaderInfoLog)               \
    X(GetShaderiv)                    \
    X(GetString)                      \
    X(GetStringi)                     \
    X(GetUniformLocation)             \
    X(LinkProgram)                    \
    X(PixelStorei)                    \
    X(ReadPixels)                     \
    X(RenderbufferStorage)            \
    X(RenderbufferStorageMultisample) \
    X(Scissor)                        \
    X(ShaderSource)                   \
    X(TexImage2D)                     \
    X(TexParameteri)                  \
    X(Uniform1i)                      \
    X(Uniform2f)                      \
    X(Uniform3fv)                     \
    X(Uniform4fv)                     \
    X(UniformMatrix4fv)               \
    X(UseProgram)                     \
    X(VertexAttribDivisor)            \
    X(VertexAttribPointer)            \
    X(Viewport)

namespace engine {

/// The addresses of libepoxy's pointers to the functions above (glName: Name).
struct EpoxyPointers {
    /// False when libepoxy could not be opened (logged once): every address is null.
    bool loaded = false;
// In libepoxy epoxy_glClear is itself a variable holding a function pointer, so the member is a
// pointer to that variable. decltype only inspects the type and never uses the symbol, so this
// line creates no need to link the library.
#define ENGINE_GL_MEMBER(name) decltype(epoxy_gl##name)* name = nullptr;
    // Expands to one null member per listed name, so a table that was never bound has no stray
    // addresses.
    ENGINE_GL_FUNCTIONS(ENGINE_GL_MEMBER)
#undef ENGINE_GL_MEMBER
};

/// libepoxy's pointers, the library opened on the first call (thread-safe).
const EpoxyPointers& Epoxy();

}  // namespace engine

// clang-format off
#undef glActiveTexture
// glActiveTexture(unit) becomes (*::engine::Epoxy().ActiveTexture)(unit): Epoxy() gives the table,
// the member gives the address of libepoxy's variable, and the star reads the function pointer to
// call. Reading it anew on each call matters, because libepoxy may replace the pointer once it has
// resolved the real function. The #undef is needed because epoxy/gl.h defines the same name as a
// macro. If loading failed the member is null, so `loaded` has to be true before any gl call.
#define glActiveTexture (*::engine::Epoxy().ActiveTexture)
#undef glAttachShader
// The leading :: lets the macro work inside any namespace, even one that has its own nested
// `engine`.
#define glAttachShader (*::engine::Epoxy().AttachShader)
#undef glBeginQuery
#define glBeginQuery (*::engine::Epoxy().BeginQuery)
#undef glBindBuffer
#define glBindBuffer (*::engine::Epoxy().BindBuffer)
#undef glBindFramebuffer
// Binding GL_FRAMEBUFFER sets the read and the draw target together; FrameTarget binds the two
// separately for its blits and then resets both this way.
#define glBindFramebuffer (*::engine::Epoxy().BindFramebuffer)
#undef glBindRenderbuffer
#define glBindRenderbuffer (*::engine::Epoxy().BindRenderbuffer)
#undef glBindTexture
#define glBindTexture (*::engine::Epoxy().BindTexture)
#undef glBindVertexArray
#define glBindVertexArray (*::engine::Epoxy().BindVertexArray)
#undef glBlendFunc
#define glBlendFunc (*::engine::Epoxy().BlendFunc)
#undef glBlendFuncSeparate
#define glBlendFuncSeparate (*::engine::Epoxy().BlendFuncSeparate)
#undef glBlitFramebuffer
#define glBlitFramebuffer (*::engine::Epoxy().BlitFramebuffer)
#undef glBufferData
#define glBufferData (*::engine::Epoxy().BufferData)
#undef glCheckFramebufferStatus
// The macros take no parameters of their own, so arguments and return values pass through
// unchanged and are checked against libepoxy's own types.
#define glCheckFramebufferStatus (*::engine::Epoxy().CheckFramebufferStatus)
#undef glClear
#define glClear (*::engine::Epoxy().Clear)
#undef glClearColor
#define glClearColor (*::engine::Epoxy().ClearColor)
#undef glCompileShader
#define glCompileShader (*::engine::Epoxy().CompileShader)
#undef glCreateProgram
#define glCreateProgram (*::engine::Epoxy().CreateProgram)
#undef glCreateShader
#define glCreateShader (*::engine::Epoxy().CreateShader)
#undef glCullFace
#define glCullFace (*::engine::Epoxy().CullFace)
#undef glDeleteBuffers
// GL ignores the name 0 in its delete calls, but a name that was deleted may be handed out again,
// so owners must drop or zero their copy.
#define glDeleteBuffers (*::engine::Epoxy().DeleteBuffers)
#undef glDeleteFramebuffers
#define glDeleteFramebuffers (*::engine::Epoxy().DeleteFramebuffers)
#undef glDeleteProgram
#define glDeleteProgram (*::engine::Epoxy().DeleteProgram)
#undef glDeleteQueries
#define glDeleteQueries (*::engine::Epoxy().DeleteQueries)
#undef glDeleteRenderbuffers
#define glDeleteRenderbuffers (*::engine::Epoxy().DeleteRenderbuffers)
#undef glDeleteShader
#define glDeleteShader (*::engine::Epoxy().DeleteShader)
#undef glDeleteTextures
#define glDeleteTextures (*::engine::Epoxy().DeleteTextures)
#undef glDeleteVertexArrays
#define glDeleteVertexArrays (*::engine::Epoxy().DeleteVertexArrays)
#undef glDepthFunc
#define glDepthFunc (*::engine::Epoxy().DepthFunc)
#undef glDepthMask
#define glDepthMask (*::engine::Epoxy().DepthMask)
#undef glDisable
#define glDisable (*::engine::Epoxy().Disable)
#undef glDrawArrays
#define glDrawArrays (*::engine::Epoxy().DrawArrays)
#undef glDrawElementsInstanced
#define glDrawElementsInstanced (*::engine::Epoxy().DrawElementsInstanced)
#undef glEnable
#define glEnable (*::engine::Epoxy().Enable)
#undef glEnableVertexAttribArray
#define glEnableVertexAttribArray (*::engine::Epoxy().EnableVertexAttribArray)
#undef glEndQuery
#define glEndQuery (*::engine::Epoxy().EndQuery)
#undef glFinish
#define glFinish (*::engine::Epoxy().Finish)
#undef glFramebufferRenderbuffer
#define glFramebufferRenderbuffer (*::engine::Epoxy().FramebufferRenderbuffer)
#undef glFramebufferTexture2D
#define glFramebufferTexture2D (*::engine::Epoxy().FramebufferTexture2D)
#undef glFrontFace
#define glFrontFace (*::engine::Epoxy().FrontFace)
#undef glGenBuffers
#define glGenBuffers (*::engine::Epoxy().GenBuffers)
#undef glGenFramebuffers
#define glGenFramebuffers (*::engine::Epoxy().GenFramebuffers)
#undef glGenQueries
#define glGenQueries (*::engine::Epoxy().GenQueries)
#undef glGenRenderbuffers
#define glGenRenderbuffers (*::engine::Epoxy().GenRenderbuffers)
#undef glGenTextures
#define glGenTextures (*::engine::Epoxy().GenTextures)
#undef glGenVertexArrays
#define glGenVertexArrays (*::engine::Epoxy().GenVertexArrays)
#undef glGenerateMipmap
// GlResourceCache needs this only for a texture that turns smooth after its upload; otherwise it
// supplies the smaller levels itself.
#define glGenerateMipmap (*::engine::Epoxy().GenerateMipmap)
#undef glGetError
#define glGetError (*::engine::Epoxy().GetError)
#undef glGetIntegerv
#define glGetIntegerv (*::engine::Epoxy().GetIntegerv)
#undef glGetProgramInfoLog
#define glGetProgramInfoLog (*::engine::Epoxy().GetProgramInfoLog)
#undef glGetProgramiv
#define glGetProgramiv (*::engine::Epoxy().GetProgramiv)
#undef glGetQueryObjectuiv
#define glGetQueryObjectuiv (*::engine::Epoxy().GetQueryObjectuiv)
#undef glGetShaderInfoLog
#define glGetShaderInfoLog (*::engine::Epoxy().GetShaderInfoLog)
#undef glGetShaderiv
#define glGetShaderiv (*::engine::Epoxy().GetShaderiv)
#undef glGetString
#define glGetString (*::engine::Epoxy().GetString)
#undef glGetStringi
#define glGetStringi (*::engine::Epoxy().GetStringi)
#undef glGetUniformLocation
#define glGetUniformLocation (*::engine::Epoxy().GetUniformLocation)
#undef glLinkProgram
#define glLinkProgram (*::engine::Epoxy().LinkProgram)
#undef glPixelStorei
// The setting stays in the context until it is changed, so code that uploads or reads tightly
// packed rows sets the alignment itself beforehand.
#define glPixelStorei (*::engine::Epoxy().PixelStorei)
#undef glReadPixels
#define glReadPixels (*::engine::Epoxy().ReadPixels)
#undef glRenderbufferStorage
#define glRenderbufferStorage (*::engine::Epoxy().RenderbufferStorage)
#undef glRenderbufferStorageMultisample
// Also used by FrameTarget for single-sampled buffers, with a sample count of 0.
#define glRenderbufferStorageMultisample (*::engine::Epoxy().RenderbufferStorageMultisample)
#undef glScissor
#define glScissor (*::engine::Epoxy().Scissor)
#undef glShaderSource
#define glShaderSource (*::engine::Epoxy().ShaderSource)
#undef glTexImage2D
#define glTexImage2D (*::engine::Epoxy().TexImage2D)
#undef glTexParameteri
#define glTexParameteri (*::engine::Epoxy().TexParameteri)
#undef glUniform1i
#define glUniform1i (*::engine::Epoxy().Uniform1i)
#undef glUniform2f
#define glUniform2f (*::engine::Epoxy().Uniform2f)
#undef glUniform3fv
#define glUniform3fv (*::engine::Epoxy().Uniform3fv)
#undef glUniform4fv
#define glUniform4fv (*::engine::Epoxy().Uniform4fv)
#undef glUniformMatrix4fv
#define glUniformMatrix4fv (*::engine::Epoxy().UniformMatrix4fv)
#undef glUseProgram
#define glUseProgram (*::engine::Epoxy().UseProgram)
#undef glVertexAttribDivisor
// A divisor of 1 makes an attribute advance once per instance instead of once per vertex; the
// setting is stored in the bound vertex array.
#define glVertexAttribDivisor (*::engine::Epoxy().VertexAttribDivisor)
#undef glVertexAttribPointer
// The last argument is a byte offset into the buffer bound to GL_ARRAY_BUFFER at the time of the
// call, although its type is a pointer. Bind the right buffer first, since the vertex array
// remembers it.
#define glVertexAttribPointer (*::engine::Epoxy().VertexAttribPointer)
#undef glViewport
// New pairs belong above the closing #endif, in the desktop branch: the web build has no Epoxy().
// A pair without a list entry fails to compile for want of the member, while an entry without a
// pair leaves libepoxy's own macro in force.
#define glViewport (*::engine::Epoxy().Viewport)
// clang-format on
#endif
