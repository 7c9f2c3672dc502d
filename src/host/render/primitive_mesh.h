#pragma once
// Generated primitive meshes: the game needs no model files. Every primitive is centred on its
// node, sized by a designer's size vector (the full width, height and depth of its box):
//   Box      a box of that size
//   Cylinder an upright (Y) cylinder: diameters x and z, height y
//   Sphere   a sphere stretched to that box (an ellipsoid when the axes differ)
//   Capsule  an upright (Y) capsule: diameters x and z, overall height y, round ends
//   Quad     a flat x by y rectangle facing -Z (towards a camera that looks along +Z)
// Meshes of the same shape and size are shared; they live while a filter or renderer holds them.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/math.h"
#include "host/render/bounds.h"

namespace host {

enum class MeshShape : std::int32_t { Box, Cylinder, Sphere, Capsule, Quad };

struct MeshVertex {
  Vec3 position;
  Vec3 normal;  // unit, pointing out of the surface
};

struct Mesh {
  MeshShape shape = MeshShape::Box;
  Vec3 size{1, 1, 1};
  std::vector<MeshVertex> vertices;
  // Triangles, wound so that a face seen from outside runs counter-clockwise on the screen.
  std::vector<std::uint32_t> indices;
  // The primitive's own box in its local space: centre 0, extents half the size (z 0 for a quad).
  Bounds bounds;
};

// The shared mesh of that shape and size, generated on first use.
std::shared_ptr<const Mesh> primitiveMesh(MeshShape shape, Vec3 size);

}  // namespace host
