#pragma once
// CharacterShowcase: shows the character helper on a model node that carries a RemoteController.
// Before its first frame it switches the model's "Sample" bool motion on, generates a collider of
// the chosen kind from the model's meshes and draws that collider as a wireframe beside the model;
// the back key (Escape on a desktop keyboard) swaps the model between its own shaders and the
// dissolve shader. A label node, if named, tells which shader is on.
// Scene data: {"type": "CharacterShowcase", "collider": "Capsule", "label": "CharacterLabel"}

#include <string>

#include "host/component.h"
#include "host/math.h"

namespace game {

class CharacterShowcase final : public host::Component {
 public:
  enum class ColliderKind : std::int32_t { Box, Sphere, Capsule };

  std::string_view typeName() const override { return "CharacterShowcase"; }
  void describeFields(host::FieldVisitor& v) override;
  void onFirstFrame() override;
  void onUpdate() override;

  bool dissolved() const { return dissolved_; }

 private:
  void swapShader();
  void showShader();

  ColliderKind collider_ = ColliderKind::Capsule;
  host::Color wireframeColor_{0.1f, 1.0f, 0.45f, 1.0f};
  std::string label_;  // name of a node with a Text; empty for none
  bool dissolved_ = false;
};

}  // namespace game
