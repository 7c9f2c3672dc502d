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
#include <cstdio>
#include <string>

#include "host/log.h"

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

// Debug builds: a log line for each OpenGL error the pass just drawn left, naming the pass, so a
// fault points at its pass instead of at whatever reads the error state next. Release builds skip
// it: glGetError waits for the driver on some platforms.
inline void checkGlErrors([[maybe_unused]] const char* pass) {
#ifndef NDEBUG
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", error);
    Log::error(std::string("render: OpenGL error ") + code + " after the " + pass + " pass");
  }
#endif
}

// Blocks until the fence is signalled, then deletes it. Each wait is bounded (a second) and made
// again at most kFenceWaitSeconds times, with a log line for each second the fence did not
// signal: a driver that loses a fence costs a stutter and says so, instead of hanging the run.
inline constexpr int kFenceWaitSeconds = 5;
inline void waitForAndDelete(GLsync fence, const char* what) {
  constexpr GLuint64 kWaitNanoseconds = 1'000'000'000;
  for (int second = 1; glClientWaitSync(fence, 0, kWaitNanoseconds) == GL_TIMEOUT_EXPIRED; ++second) {
    Log::error(std::string("render: the fence of ") + what + " has not signalled in " + std::to_string(second) + " s" +
               (second == kFenceWaitSeconds ? "; going on without it" : ""));
    if (second == kFenceWaitSeconds) break;
  }
  glDeleteSync(fence);
}

}  // namespace host
