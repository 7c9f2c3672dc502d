#include "host/render/material.h"

namespace host {

void Material::setFloat(std::string_view name, float value) {
  for (auto& [n, v] : floats_)
    if (n == name) {
      v = value;
      return;
    }
  floats_.emplace_back(std::string(name), value);
}

float Material::getFloat(std::string_view name) const {
  for (const auto& [n, v] : floats_)
    if (n == name) return v;
  return 0;
}

}  // namespace host
