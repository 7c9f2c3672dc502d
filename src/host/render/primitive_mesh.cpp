#include "host/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "host/engine.h"
#include "host/text_form.h"

namespace host {
namespace {

// Round shapes: segments around the vertical axis, and a quarter as many rings per half sphere.
// Everything is seen from about the same distance (the play screen shows about 80 pixels per
// unit), so the detail follows the size. A polygon of n sides strays r (1 - cos(pi / n)), about
// r pi^2 / (2 n^2), inside its circle of radius r; keeping that under half a pixel asks for
// n = pi sqrt(r) with r in pixels, pi sqrt(40 across) = 20 sqrt(across): a unit-wide shape gets
// 20, a bead of roe a few pixels across the fewest. Every vertex costs the software renderer's
// vertex stage the same, seen or not, so detail beyond that is pure cost.
constexpr int kMostSegments = 32;
constexpr int kFewestSegments = 8;
constexpr float kSegmentsPerSqrtUnit = 20;

int segmentsFor(Vec3 size) {
  const float across = std::max(size.x, size.z);
  const int wanted = static_cast<int>(std::lround(std::sqrt(across) * kSegmentsPerSqrtUnit / 4)) * 4;
  return std::clamp(wanted, kFewestSegments, kMostSegments);
}

class MeshBuilder {
 public:
  MeshBuilder(Mesh& mesh, int segments) : mesh_(mesh), segments_(segments) {}

  int segments() const { return segments_; }

  std::uint32_t vertex(Vec3 position, Vec3 normal) {
    mesh_.vertices.push_back({position, glm::normalize(normal)});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
  }
  std::size_t vertexCount() const { return mesh_.vertices.size(); }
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
  // `inset` (units) pulls the ring in from the stretched circle, the same on every side, as a
  // pipe's inner wall needs; an inward ring's normals point at the axis.
  struct Ring {
    float radius;
    float y;
    float normalY;
    float inset = 0;
    bool inward = false;
  };
  static bool isPole(const Ring& ring) { return std::abs(ring.radius) < 1e-6f && ring.inset == 0; }
  void lathe(const std::vector<Ring>& rings, Vec3 half) {
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const Ring& ring : rings) {
      for (int s = 0; s <= segments_; ++s) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments_);
        const float cx = std::cos(angle), cz = std::sin(angle);
        // The normal of a circle stretched to an ellipse divides by the stretch, as any normal does.
        const float horizontal = std::sqrt(std::max(0.0f, 1.0f - ring.normalY * ring.normalY)) * (ring.inward ? -1.0f : 1.0f);
        const float rx = ring.radius * half.x - ring.inset, rz = ring.radius * half.z - ring.inset;
        const Vec3 normal{horizontal * cx / safe(rx), ring.normalY / safe(half.y), horizontal * cz / safe(rz)};
        vertex({rx * cx, ring.y, rz * cz}, normal);
      }
    }
    // Next to a pole (a ring of radius 0) each quad is one triangle: its other half has no area.
    const auto stride = static_cast<std::uint32_t>(segments_ + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
      for (std::uint32_t s = 0; s + 1 < stride; ++s) {
        const std::uint32_t a = first + r * stride + s;
        if (isPole(rings[r]))
          triangle(a, a + 1 + stride, a + stride);
        else if (isPole(rings[r + 1]))
          triangle(a, a + 1, a + 1 + stride);
        else
          quad(a, a + 1, a + 1 + stride, a + stride);
      }
  }

  // A flat disc closing a cylinder at height y, facing up (+1) or down (-1).
  void disc(float y, float facing, Vec3 half) {
    const std::uint32_t centre = vertex({0, y, 0}, {0, facing, 0});
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int s = 0; s <= segments_; ++s) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments_);
      vertex({half.x * std::cos(angle), y, half.z * std::sin(angle)}, {0, facing, 0});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments_); ++s) triangle(centre, first + s, first + s + 1);
  }

 private:
  // Flat primitives have a zero half size on some axis; their normals must not blow up.
  static float safe(float halfSize) { return std::abs(halfSize) > 1e-6f ? halfSize : 1e-6f; }
  Mesh& mesh_;
  int segments_;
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
void addHemisphereRings(std::vector<MeshBuilder::Ring>& rings, int count, float baseY, float radiusY, float pole) {
  for (int r = 0; r <= count; ++r) {
    const float phi = 0.5f * std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(count);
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
  const int ringCount = b.segments() / 4;
  addHemisphereRings(lower, ringCount, -middle, capHeight, -1);
  rings.assign(lower.rbegin(), lower.rend());  // from the bottom pole up to the lower equator
  addHemisphereRings(rings, ringCount, middle, capHeight, 1);
  // The lathe stretches normals by the half sizes; on the round ends the vertical stretch is the cap's.
  b.lathe(rings, {half.x, capHeight, half.z});
}

// Edges rounded by less than this (units, about 4 pixels on the play screen) with a flat side
// between them (a bevel, not the half-round end of a thin slab) turn in two steps of 45 degrees
// instead of four: with smooth normals the light still runs round them, at 108 triangles a box
// instead of 300.
constexpr float kSmallRadius = 0.05f;

int bandStepsFor(Vec3 half, float radius) {
  const bool bevel = radius < kSmallRadius && radius < 0.75f * std::min({half.x, half.y, half.z});
  return bevel ? 1 : 2;
}

// Steps across the flat part of a face bent along X: the chords stray about 1/36 of the bend at most.
constexpr int kBentSteps = 6;

// Grid coordinates along one axis of a rounded box (half size `half`, edge radius `radius`): the
// rounded bands get `bandSteps` steps of equal angle, so the light runs evenly round the edge; `middle` steps
// cross the flat part (more when the mesh is bent along this axis).
std::vector<float> roundedAxis(float half, float radius, int bandSteps, int middle) {
  const float flat = half - radius;
  std::vector<float> out;
  if (radius > 0)
    for (int i = 0; i < bandSteps; ++i)
      out.push_back(-flat - radius * std::tan(0.25f * std::numbers::pi_v<float> * static_cast<float>(bandSteps - i) / bandSteps));
  for (int i = 0; i <= middle; ++i) out.push_back(-flat + 2 * flat * static_cast<float>(i) / middle);
  for (std::size_t i = out.size() - middle - 1; i-- > 0;) out.push_back(-out[i]);
  return out;
}

// Each face of the box is a grid of points on the box's surface, pulled onto the rounded shape: a
// point's normal runs from the nearest point of the inner box (the box shrunk by the radius) to
// it, and the surface lies the radius out along that normal. Faces meet with equal positions and
// normals, so the shading has no seams.
void buildRoundedBox(MeshBuilder& b, Vec3 half, float radius, bool bentAlongX) {
  const Vec3 inner = half - Vec3(radius);
  const int steps = bandStepsFor(half, radius);
  const std::vector<float> coords[3] = {roundedAxis(half.x, radius, steps, bentAlongX ? kBentSteps : 1),
                                        roundedAxis(half.y, radius, steps, 1), roundedAxis(half.z, radius, steps, 1)};
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const std::vector<float>&us = coords[u], &vs = coords[v];
      const auto first = static_cast<std::uint32_t>(b.vertexCount());
      for (float cv : vs)
        for (float cu : us) {
          Vec3 p{0, 0, 0};
          p[axis] = sign * half[axis];
          p[u] = cu;
          p[v] = cv;
          const Vec3 core = glm::clamp(p, -inner, inner);
          Vec3 normal{0, 0, 0};
          normal[axis] = sign;
          if (radius > 0) normal = glm::normalize(p - core);
          b.vertex(radius > 0 ? core + normal * radius : p, normal);
        }
      const auto stride = static_cast<std::uint32_t>(us.size());
      for (std::uint32_t j = 0; j + 1 < vs.size(); ++j)
        for (std::uint32_t i = 0; i + 1 < stride; ++i) {
          const std::uint32_t a = first + j * stride + i;
          b.quad(a, a + 1, a + 1 + stride, a + stride);
        }
    }
}

// A pipe: outer wall, top rim, inner wall and bottom rim, each with its own normals (sharp rims).
void buildTube(MeshBuilder& b, Vec3 half, float thickness) {
  const float top = half.y, bottom = -half.y;
  b.lathe({{1, bottom, 0}, {1, top, 0}}, half);
  b.lathe({{1, top, 1}, {1, top, 1, thickness}}, half);
  b.lathe({{1, top, 0, thickness, true}, {1, bottom, 0, thickness, true}}, half);
  b.lathe({{1, bottom, -1, thickness}, {1, bottom, -1}}, half);
}

// The drape: y sags by bend * (x / half x)^2. Normals follow the inverse transpose of the map's
// Jacobian, which only adds the slope times the normal's vertical part to its x.
void bend(Mesh& mesh, float amount, float halfX) {
  const float k = amount / (halfX * halfX);
  for (MeshVertex& v : mesh.vertices) {
    const float x = v.position.x;
    v.position.y -= k * x * x;
    v.normal = glm::normalize(Vec3{v.normal.x + 2 * k * x * v.normal.y, v.normal.y, v.normal.z});
  }
}

Mesh generate(const MeshDescription& description) {
  Mesh mesh;
  mesh.description = description;
  const MeshShape shape = description.shape;
  const Vec3 half = description.size * 0.5f;
  MeshBuilder b(mesh, segmentsFor(description.size));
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
    case MeshShape::RoundedBox:
      buildRoundedBox(b, half, description.radius, description.bend != 0);
      break;
    case MeshShape::Tube:
      buildTube(b, half, description.thickness);
      break;
  }
  if (description.bend != 0 && shape != MeshShape::Quad) bend(mesh, description.bend, half.x);
  b.orientTriangles();
  mesh.bounds = meshBounds(description);
  return mesh;
}

bool finite(float value) { return std::isfinite(value); }

}  // namespace

std::optional<MeshFault> meshFault(const MeshDescription& d) {
  const Vec3 s = d.size;
  if (!(finite(s.x) && finite(s.y) && finite(s.z) && s.x >= 0 && s.y >= 0 && s.z >= 0))
    return MeshFault{"size", "a size of three finite numbers, none negative"};
  const float smallest = std::min({s.x, s.y, s.z}) * 0.5f;
  if (d.shape == MeshShape::RoundedBox && !(d.radius >= 0 && d.radius <= smallest))
    return MeshFault{"radius", "a RoundedBox radius from 0 to half its smallest side (" + toText(smallest) + ")"};
  const float wall = std::min(s.x, s.z) * 0.5f;
  if (d.shape == MeshShape::Tube && !(d.thickness > 0 && d.thickness <= wall))
    return MeshFault{"thickness", "a Tube wall thickness above 0 and at most half its narrower diameter (" +
                                      toText(wall) + ")"};
  if (!finite(d.bend) || (d.bend != 0 && (d.shape == MeshShape::Quad || s.x <= 0)))
    return MeshFault{"bend", "a finite bend of a solid with a width"};
  return std::nullopt;
}

Bounds meshBounds(const MeshDescription& d) {
  const Vec3 half = d.size * 0.5f;
  if (d.shape == MeshShape::Quad) return Bounds{{0, 0, 0}, {half.x, half.y, 0}};
  return Bounds{{0, -d.bend * 0.5f, 0}, {half.x, half.y + std::abs(d.bend) * 0.5f, half.z}};
}

std::shared_ptr<const Mesh> primitiveMesh(const MeshDescription& description) {
  const MeshDescription& d = description;
  using Key = std::tuple<std::int32_t, float, float, float, float, float, float>;
  struct MeshCache {
    std::map<Key, std::weak_ptr<const Mesh>> byKey;
  };
  // With no engine on the thread (a tool, a test of the shapes alone) nothing is shared.
  if (!Engine::exists()) return std::make_shared<const Mesh>(generate(d));
  auto& cache = Engine::current().runState().get<MeshCache>().byKey;
  const Key key{static_cast<std::int32_t>(d.shape), d.size.x, d.size.y, d.size.z, d.radius, d.thickness, d.bend};
  if (auto alive = cache[key].lock()) return alive;
  auto mesh = std::make_shared<const Mesh>(generate(d));
  cache[key] = mesh;
  return mesh;
}

}  // namespace host
