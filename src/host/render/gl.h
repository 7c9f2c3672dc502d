#pragma once
// OpenGL declarations for the renderer's own files. The context is 3.3 core; the code keeps to
// what OpenGL ES 3.0 also has (no geometry shaders, no uniform initialisers, explicit VAOs), so a
// phone build only needs other headers and "#version 300 es" shaders.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
