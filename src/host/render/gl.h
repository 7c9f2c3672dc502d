#pragma once
// OpenGL declarations for the renderer's own files. The desktop context is 3.3 core; the code
// keeps to what OpenGL ES 3.0 also has (no geometry shaders, no uniform initialisers, explicit
// VAOs), so the browser build (WebGL 2, which is ES 3.0) differs only in the headers below, the
// context it asks for and the version line its shaders are compiled with.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

#include <cstddef>

namespace host {

struct GlContextKind {
  bool es;  // an OpenGL ES context (else a core profile)
  int major, minor;
  // Replaces the "#version" line the shader files are written with ("#version 330 core").
  const char* glslVersionLine;
};

#if defined(__EMSCRIPTEN__)
inline constexpr GlContextKind kGlContextKind = {true, 3, 0, "#version 300 es"};
#else
inline constexpr GlContextKind kGlContextKind = {false, 3, 3, "#version 330 core"};
#endif

// Float vertex attribute `location` of the bound array buffer, enabled.
inline void floatAttribute(GLuint location, int components, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

// Blocks until the fence is signalled, then deletes it. Each wait is bounded (a second) and simply
// made again, so a driver's timeout never leaves a fence half waited for.
inline void waitForAndDelete(GLsync fence) {
  constexpr GLuint64 kWaitNanoseconds = 1'000'000'000;
  while (glClientWaitSync(fence, 0, kWaitNanoseconds) == GL_TIMEOUT_EXPIRED) {
  }
  glDeleteSync(fence);
}

}  // namespace host
