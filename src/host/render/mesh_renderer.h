#pragma once
// Draws the node's MeshFilter mesh with a material: a colour and a shader resource, lit by the
// scene's directional light. Scene data:
//   {"type": "MeshRenderer", "color": [1, 0.4, 0.3, 1], "shader": "Shader/Standard", "rim": 0.35,
//    "castShadow": true, "receiveShadow": false}
// A caster lays a soft blob shadow, the size of its box, on the top face of the highest receiver
// below it (see BlobShadows). Mark the base part of an object, not every part of it: each caster
// lays a blob of its own, and blobs that overlap darken each other.

#include <memory>
#include <string>

#include "host/component.h"
#include "host/render/bounds.h"
#include "host/render/material.h"

namespace host {

class MeshRenderer final : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;
  std::string_view typeName() const override { return "MeshRenderer"; }
  void describeFields(FieldVisitor& v) override;

  // The material shared by every renderer with the same designer settings.
  const Material& sharedMaterial() const;
  // This renderer's own material, copied from the shared one on first access.
  Material& material();
  // What the renderer draws with: its own material once made, else the shared one.
  const Material& drawnMaterial() const { return own_ ? *own_ : sharedMaterial(); }

  // The world-space box around the mesh as the node now stands (all eight corners transformed);
  // without a MeshFilter, an empty box at the node's position.
  Bounds bounds() const;

  bool castsShadow() const { return castShadow_; }
  bool receivesShadow() const { return receiveShadow_; }

 private:
  Color color_{1, 1, 1, 1};
  std::string shaderPath_ = "Shader/Standard";
  float rim_ = 0.35f;  // strength of the bright edge the standard shader adds to silhouettes
  bool castShadow_ = false;
  bool receiveShadow_ = false;
  mutable std::shared_ptr<const Material> shared_;
  std::unique_ptr<Material> own_;
};

}  // namespace host
