#pragma once
// What a renderer draws with: a shader, a colour and the shader's named float settings.
// Renderers with equal designer settings share one material; MeshRenderer::material() gives a
// renderer its own copy on first access, so changing it leaves the others alone.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/math.h"
#include "host/render/shader.h"

namespace host {

class Material {
 public:
  Material(std::shared_ptr<const Shader> shader, Color color) : shader_(std::move(shader)), color_(color) {}

  // None when the shader resource could not be loaded; such a material draws nothing.
  const std::shared_ptr<const Shader>& shader() const { return shader_; }
  void setShader(std::shared_ptr<const Shader> shader) { shader_ = std::move(shader); }

  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }

  // A float uniform by its GLSL name ("uRim"); names never set read 0 here and in the shader.
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

 private:
  std::shared_ptr<const Shader> shader_;
  Color color_;
  std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace host
