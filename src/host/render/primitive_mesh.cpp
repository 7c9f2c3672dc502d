#include "host/render/primitive_mesh.h"

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace host {
namespace {

// Round shapes: segments around the vertical axis, and rings per half sphere.
constexpr int kSegments = 32;
constexpr int kRingsPerHemisphere = 8;

class MeshBuilder {
 public:
  explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

  std::uint32_t vertex(Vec3 position, Vec3 normal) {
    mesh_.vertices.push_back({position, glm::normalize(normal)});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
  }
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }

  // The world is left-handed while the screen keeps its usual orientation, so a triangle that runs
  // counter-clockwise on the screen has a geometric normal cross(b - a, c - a) that points *into*
  // the surface. Generators only list corners; this pass makes every winding agree with that rule.
  void orientTriangles() {
    auto& idx = mesh_.indices;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
      const MeshVertex& a = mesh_.vertices[idx[t]];
      const MeshVertex& b = mesh_.vertices[idx[t + 1]];
      const MeshVertex& c = mesh_.vertices[idx[t + 2]];
      const Vec3 geometric = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::dot(geometric, a.normal + b.normal + c.normal) > 0) std::swap(idx[t + 1], idx[t + 2]);
    }
  }

  // A surface of revolution about Y. Each ring is (radius fraction, height, normal's vertical part);
  // `half` scales the unit circle to the x and z half sizes.
  struct Ring {
    float radius;
    float y;
    float normalY;
  };
  void lathe(const std::vector<Ring>& rings, Vec3 half) {
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const Ring& ring : rings) {
      for (int s = 0; s <= kSegments; ++s) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
        const float cx = std::cos(angle), cz = std::sin(angle);
        // The normal of a circle stretched to an ellipse divides by the stretch, as any normal does.
        const float horizontal = std::sqrt(std::max(0.0f, 1.0f - ring.normalY * ring.normalY));
        const Vec3 normal{horizontal * cx / safe(half.x), ring.normalY / safe(half.y), horizontal * cz / safe(half.z)};
        vertex({ring.radius * half.x * cx, ring.y, ring.radius * half.z * cz}, normal);
      }
    }
    const std::uint32_t stride = kSegments + 1;
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
      for (std::uint32_t s = 0; s < kSegments; ++s) {
        const std::uint32_t a = first + r * stride + s;
        quad(a, a + 1, a + 1 + stride, a + stride);
      }
  }

  // A flat disc closing a cylinder at height y, facing up (+1) or down (-1).
  void disc(float y, float facing, Vec3 half) {
    const std::uint32_t centre = vertex({0, y, 0}, {0, facing, 0});
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
      vertex({half.x * std::cos(angle), y, half.z * std::sin(angle)}, {0, facing, 0});
    }
    for (std::uint32_t s = 0; s < kSegments; ++s) triangle(centre, first + s, first + s + 1);
  }

 private:
  // Flat primitives have a zero half size on some axis; their normals must not blow up.
  static float safe(float halfSize) { return std::abs(halfSize) > 1e-6f ? halfSize : 1e-6f; }
  Mesh& mesh_;
};

void buildBox(MeshBuilder& b, Vec3 half) {
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 normal{0, 0, 0};
      normal[axis] = sign;
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      std::uint32_t corner[4];
      const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        Vec3 p{0, 0, 0};
        p[axis] = sign * half[axis];
        p[u] = us[i] * half[u];
        p[v] = vs[i] * half[v];
        corner[i] = b.vertex(p, normal);
      }
      b.quad(corner[0], corner[1], corner[2], corner[3]);
    }
}

// Rings of a half sphere from its equator (at `baseY`) towards the pole in direction `pole` (+1 / -1).
void addHemisphereRings(std::vector<MeshBuilder::Ring>& rings, float baseY, float radiusY, float pole) {
  for (int r = 0; r <= kRingsPerHemisphere; ++r) {
    const float phi = 0.5f * std::numbers::pi_v<float> * static_cast<float>(r) / kRingsPerHemisphere;
    rings.push_back({std::cos(phi), baseY + pole * radiusY * std::sin(phi), pole * std::sin(phi)});
  }
}

void buildRound(MeshBuilder& b, MeshShape shape, Vec3 half) {
  std::vector<MeshBuilder::Ring> rings;
  if (shape == MeshShape::Cylinder) {
    rings = {{1, -half.y, 0}, {1, half.y, 0}};
    b.lathe(rings, half);
    b.disc(half.y, 1, half);
    b.disc(-half.y, -1, half);
    return;
  }
  // A sphere is a capsule without a straight middle; a capsule's ends are as round as its
  // narrower diameter allows, and never taller than half the capsule.
  const float capHeight = shape == MeshShape::Sphere ? half.y : std::min(std::min(half.x, half.z), half.y);
  const float middle = half.y - capHeight;
  std::vector<MeshBuilder::Ring> lower;
  addHemisphereRings(lower, -middle, capHeight, -1);
  rings.assign(lower.rbegin(), lower.rend());  // from the bottom pole up to the lower equator
  addHemisphereRings(rings, middle, capHeight, 1);
  // The lathe stretches normals by the half sizes; on the round ends the vertical stretch is the cap's.
  b.lathe(rings, {half.x, capHeight, half.z});
}

Mesh generate(MeshShape shape, Vec3 size) {
  Mesh mesh;
  mesh.shape = shape;
  mesh.size = size;
  const Vec3 half = size * 0.5f;
  MeshBuilder b(mesh);
  switch (shape) {
    case MeshShape::Box:
      buildBox(b, half);
      break;
    case MeshShape::Quad: {
      const Vec3 normal{0, 0, -1};
      b.quad(b.vertex({-half.x, -half.y, 0}, normal), b.vertex({half.x, -half.y, 0}, normal),
             b.vertex({half.x, half.y, 0}, normal), b.vertex({-half.x, half.y, 0}, normal));
      break;
    }
    case MeshShape::Cylinder:
    case MeshShape::Sphere:
    case MeshShape::Capsule:
      buildRound(b, shape, half);
      break;
  }
  b.orientTriangles();
  mesh.bounds.extents = shape == MeshShape::Quad ? Vec3{half.x, half.y, 0} : half;
  return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> primitiveMesh(MeshShape shape, Vec3 size) {
  using Key = std::tuple<std::int32_t, float, float, float>;
  static std::map<Key, std::weak_ptr<const Mesh>> cache;
  const Key key{static_cast<std::int32_t>(shape), size.x, size.y, size.z};
  if (auto alive = cache[key].lock()) return alive;
  auto mesh = std::make_shared<const Mesh>(generate(shape, size));
  cache[key] = mesh;
  return mesh;
}

}  // namespace host
