#pragma once
// OpenGL declarations for the renderer's own files. The context is 3.3 core; the code keeps to
// what OpenGL ES 3.0 also has (no geometry shaders, no uniform initialisers, explicit VAOs), so a
// phone build only needs other headers and "#version 300 es" shaders.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstddef>

namespace host {

// Float vertex attribute `location` of the bound array buffer, enabled.
inline void floatAttribute(GLuint location, int components, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace host
