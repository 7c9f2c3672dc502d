#pragma once
// Holds a node's mesh: a generated primitive of a designer-set shape and size.
// Scene data: {"type": "MeshFilter", "mesh": "Capsule", "size": [1, 2, 1]}.

#include <memory>

#include "host/component.h"
#include "host/render/primitive_mesh.h"

namespace host {

class MeshFilter final : public Component {
 public:
  std::string_view typeName() const override { return "MeshFilter"; }
  void describeFields(FieldVisitor& v) override;

  MeshShape shape() const { return shape_; }
  Vec3 size() const { return size_; }
  void setMesh(MeshShape shape, Vec3 size);

  // The shared mesh, generated on first use (headless runs only generate what they ask for).
  const std::shared_ptr<const Mesh>& sharedMesh() const;
  // The mesh's box in the node's local space, without generating it.
  Bounds localBounds() const;

 private:
  MeshShape shape_ = MeshShape::Box;
  Vec3 size_{1, 1, 1};
  mutable std::shared_ptr<const Mesh> mesh_;
};

}  // namespace host
