#include "game/gallery/collider_wireframe.h"

#include <algorithm>
#include <cmath>

#include "host/physics/colliders.h"
#include "host/render/mesh_filter.h"
#include "host/render/mesh_renderer.h"
#include "host/scene.h"

namespace game {
namespace {

using host::Vec3;

constexpr float kTwoPi = 6.2831853f;

class BarWriter {
 public:
  BarWriter(host::Node& root, const WireframeDef& def) : root_(root), def_(def) {}

  // A bar from `a` to `b` in the root's local space.
  void bar(Vec3 a, Vec3 b) {
    const Vec3 along = b - a;
    const float length = glm::length(along);
    if (length <= 0.0f) return;
    host::Node& node = root_.scene()->createNode("Bar", &root_);
    node.setLocalPosition((a + b) * 0.5f);
    node.setLocalRotation(host::lookRotation(along / length, std::abs(along.y) > 0.99f * length ? Vec3{0, 0, 1}
                                                                                                 : host::kWorldUp));
    node.addComponent<host::MeshFilter>().setMesh(host::MeshShape::Box, Vec3{def_.barWidth, def_.barWidth, length});
    node.addComponent<host::MeshRenderer>().material().setColor(def_.color);
  }

  // Part of a circle of `radius` around `center` in the plane of the unit vectors `u` and `v`,
  // from angle `from` to `to` (radians, from u towards v).
  void arc(Vec3 center, Vec3 u, Vec3 v, float radius, float from, float to) {
    const int segments = std::max(2, static_cast<int>(std::ceil(def_.circleSegments * (to - from) / kTwoPi)));
    auto point = [&](int i) {
      const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
      return center + (u * std::cos(angle) + v * std::sin(angle)) * radius;
    };
    for (int i = 0; i < segments; ++i) bar(point(i), point(i + 1));
  }

 private:
  host::Node& root_;
  const WireframeDef& def_;
};

void Box(BarWriter& w, Vec3 center, Vec3 size) {
  const Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    for (float sa : {-1.0f, 1.0f})
      for (float sb : {-1.0f, 1.0f}) {
        Vec3 from = center, to = center;
        from[a] = to[a] = center[a] + sa * h[a];
        from[b] = to[b] = center[b] + sb * h[b];
        from[axis] -= h[axis];
        to[axis] += h[axis];
        w.bar(from, to);
      }
  }
}

void Sphere(BarWriter& w, Vec3 center, float radius) {
  const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  w.arc(center, x, y, radius, 0, kTwoPi);
  w.arc(center, y, z, radius, 0, kTwoPi);
  w.arc(center, z, x, radius, 0, kTwoPi);
}

// A capsule along the unit `axis` (with `u`, `v` completing the frame), `height` end to end.
void Capsule(BarWriter& w, Vec3 center, Vec3 axis, Vec3 u, Vec3 v, float height, float radius) {
  const float half = std::max(0.0f, height * 0.5f - radius);  // from the centre to a cap's sphere centre
  const Vec3 top = center + axis * half, bottom = center - axis * half;
  w.arc(top, u, v, radius, 0, kTwoPi);
  w.arc(bottom, u, v, radius, 0, kTwoPi);
  for (Vec3 side : {u, -u, v, -v}) w.bar(bottom + side * radius, top + side * radius);
  const float pi = kTwoPi / 2;
  for (Vec3 across : {u, v}) {
    w.arc(top, across, axis, radius, 0, pi);
    w.arc(bottom, across, -axis, radius, 0, pi);
  }
}

}  // namespace

host::Node& BuildColliderWireframe(const host::Collider& collider, const WireframeDef& def) {
  const host::Node& owner = collider.node();
  host::Node& root = owner.scene()->createNode(owner.name() + " Collider", owner.parent());
  root.setLocalPosition(owner.localPosition());
  root.setLocalRotation(owner.localRotation());
  root.setLocalScale(owner.localScale());
  BarWriter writer(root, def);
  const host::ColliderShape shape = collider.shape();
  const Vec3 center = collider.center();
  switch (shape.kind) {
    case host::ColliderShape::Kind::Box:
      Box(writer, center, shape.size);
      break;
    case host::ColliderShape::Kind::Sphere:
      Sphere(writer, center, shape.radius);
      break;
    case host::ColliderShape::Kind::Capsule: {
      const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
      switch (shape.axis) {
        case host::Axis::X:
          Capsule(writer, center, x, y, z, shape.height, shape.radius);
          break;
        case host::Axis::Y:
          Capsule(writer, center, y, z, x, shape.height, shape.radius);
          break;
        case host::Axis::Z:
          Capsule(writer, center, z, x, y, shape.height, shape.radius);
          break;
      }
      break;
    }
  }
  return root;
}

}  // namespace game
