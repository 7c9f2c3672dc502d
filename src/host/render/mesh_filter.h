#pragma once
// Holds a node's mesh: a generated primitive of a designer-set description.
// Scene data: {"type": "MeshFilter", "mesh": "Capsule", "size": [1, 2, 1]}, and for the shapes that
// use them "radius" (RoundedBox), "thickness" (Tube) and "bend" (any solid); see primitive_mesh.h.
// A description that cannot be built is a scene data error at the field at fault.

#include <memory>

#include "host/component.h"
#include "host/render/primitive_mesh.h"

namespace host {

class MeshFilter final : public Component {
 public:
  std::string_view typeName() const override { return "MeshFilter"; }
  void describeFields(FieldVisitor& v) override;

  MeshShape shape() const { return description_.shape; }
  Vec3 size() const { return description_.size; }
  const MeshDescription& description() const { return description_; }
  void setMesh(MeshShape shape, Vec3 size) { setMesh(MeshDescription{shape, size}); }
  void setMesh(const MeshDescription& description);

  // The shared mesh, generated on first use (headless runs only generate what they ask for).
  const std::shared_ptr<const Mesh>& sharedMesh() const;
  // The mesh's box in the node's local space, without generating it.
  Bounds localBounds() const;

 private:
  MeshDescription description_;
  mutable std::shared_ptr<const Mesh> mesh_;
};

}  // namespace host
