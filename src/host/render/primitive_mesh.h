#pragma once
// Generated primitive meshes: the game needs no model files. Every primitive is centred on its
// node, sized by a designer's size vector (the full width, height and depth of its box):
//   Box        a box of that size
//   Cylinder   an upright (Y) cylinder: diameters x and z, height y
//   Sphere     a sphere stretched to that box (an ellipsoid when the axes differ)
//   Capsule    an upright (Y) capsule: diameters x and z, overall height y, round ends
//   Quad       a flat x by y rectangle facing -Z (towards a camera that looks along +Z)
//   RoundedBox a box whose edges and corners are rounded with `radius` (units), normals smooth
//   Tube       an upright (Y) open pipe: outer diameters x and z, walls `thickness` thick, flat rims
// Any solid may be draped with `bend` (units): its ends along X sag by that much, on a parabola
// that leaves the middle where it was (a topping over a rice block), so its box grows downwards.
// Meshes of the same description are shared; they live while a filter or renderer holds them.

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/math.h"
#include "host/render/bounds.h"

namespace host {

enum class MeshShape : std::int32_t { Box, Cylinder, Sphere, Capsule, Quad, RoundedBox, Tube };

struct MeshDescription {
  MeshShape shape = MeshShape::Box;
  Vec3 size{1, 1, 1};
  float radius = 0;     // RoundedBox: 0 to half its smallest side
  float thickness = 0;  // Tube: more than 0, at most half its narrower diameter
  float bend = 0;       // solids: sag of the X ends; negative arches them up

  bool operator==(const MeshDescription&) const = default;
};

// Why a description cannot be built: the field at fault and what it must hold.
struct MeshFault {
  const char* field;
  std::string expected;
};
std::optional<MeshFault> meshFault(const MeshDescription& description);

struct MeshVertex {
  Vec3 position;
  Vec3 normal;  // unit, pointing out of the surface
};

struct Mesh {
  MeshDescription description;
  std::vector<MeshVertex> vertices;
  // Triangles, wound so that a face seen from outside runs counter-clockwise on the screen.
  std::vector<std::uint32_t> indices;
  // The primitive's own box in its local space (see meshBounds).
  Bounds bounds;
};

// The box a description's mesh fills, without generating it: centre 0 and extents half the size,
// z 0 for a quad, and a bent solid's box reaching `bend` further down (or up).
Bounds meshBounds(const MeshDescription& description);

// The shared mesh of that description, generated on first use. The description must have no
// fault (scene data is checked as it loads).
std::shared_ptr<const Mesh> primitiveMesh(const MeshDescription& description);
inline std::shared_ptr<const Mesh> primitiveMesh(MeshShape shape, Vec3 size) { return primitiveMesh({shape, size}); }

}  // namespace host
