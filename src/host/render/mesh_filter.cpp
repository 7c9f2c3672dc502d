#include "host/render/mesh_filter.h"

#include "host/field_visitor.h"

namespace host {

void MeshFilter::describeFields(FieldVisitor& v) {
  v.enumField("mesh", description_.shape, {"Box", "Cylinder", "Sphere", "Capsule", "Quad", "RoundedBox", "Tube"});
  v.field("size", description_.size);
  v.field("radius", description_.radius);
  v.field("thickness", description_.thickness);
  v.field("bend", description_.bend);
  if (const auto fault = meshFault(description_)) v.invalid(fault->field, fault->expected);
  mesh_.reset();  // a field may have changed: the next use picks the matching shared mesh
}

void MeshFilter::setMesh(const MeshDescription& description) {
  description_ = description;
  mesh_.reset();
}

const std::shared_ptr<const Mesh>& MeshFilter::sharedMesh() const {
  if (!mesh_) mesh_ = primitiveMesh(description_);
  return mesh_;
}

Bounds MeshFilter::localBounds() const { return meshBounds(description_); }

}  // namespace host
