#include "host/render/mesh_filter.h"

#include "host/field_visitor.h"

namespace host {

void MeshFilter::describeFields(FieldVisitor& v) {
  v.enumField("mesh", shape_, {"Box", "Cylinder", "Sphere", "Capsule", "Quad"});
  v.field("size", size_);
  mesh_.reset();  // a field may have changed: the next use picks the matching shared mesh
}

void MeshFilter::setMesh(MeshShape shape, Vec3 size) {
  shape_ = shape;
  size_ = size;
  mesh_.reset();
}

const std::shared_ptr<const Mesh>& MeshFilter::sharedMesh() const {
  if (!mesh_) mesh_ = primitiveMesh(shape_, size_);
  return mesh_;
}

Bounds MeshFilter::localBounds() const {
  const Vec3 half = size_ * 0.5f;
  return Bounds{{0, 0, 0}, shape_ == MeshShape::Quad ? Vec3{half.x, half.y, 0} : half};
}

}  // namespace host
