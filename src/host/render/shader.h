#pragma once
// A shader resource: GLSL source by resource path, "Shader/Standard" being Shader/Standard.vert and
// Shader/Standard.frag below the asset root. Loading only reads the text, so headless runs can swap
// shaders too; the renderer compiles each shader the first time it draws with it.
//
// A line `#include "Lighting.glsl"` takes in that file from the shader's folder: the standard
// light model (its uniforms and `vec3 litColor(albedo, normal, worldPosition)`) for every mesh shader.
//
// What every mesh shader can rely on (GLSL ES 3.00 subset, written as "#version 330 core"):
//   in   vec3 aPosition (location 0), vec3 aNormal (location 1)   object space
//   in   mat4 aModel (locations 2-5), mat3 aNormalMatrix (6-8)    per instance; world = aModel * position
//   in   vec4 aColor (location 9)                                  per instance, the material's colour
//   uniform mat4 uViewProjection
//   uniform vec3 uLightDirection (unit, the way light travels), uLightColor, uAmbientColor
//   uniform vec3 uCameraPosition                                    world space
//   uniform float uTime                                             scaled game time, seconds
//   uniform float <name> for every float the material sets (the standard shader reads uRim)

#include <memory>
#include <string>

namespace host {

struct Shader {
  std::string path;
  std::string vertexSource;
  std::string fragmentSource;
};

// Loaded once per file and shared; nullptr, with an error line, when either file or a file it
// includes is missing.
std::shared_ptr<const Shader> loadShader(const std::string& path);

}  // namespace host
