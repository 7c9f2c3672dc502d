#pragma once
// Collider components: the shapes the physics world collides and queries. A collider moves with
// the nearest enabled Rigidbody on its node or an ancestor; with none it is a static collider that
// follows its node. Sizes are in the node's local units: the node's world scale applies on top.
// A trigger collider takes part in queries (see Physics::setQueriesHitTriggers) but never pushes
// a body.

#include <cstdint>
#include <string_view>

#include "host/component.h"
#include "host/math.h"

namespace host {

class Rigidbody;
namespace physics_internal {
struct ColliderRecord;
class PhysicsWorld;
}  // namespace physics_internal

enum class Axis { X, Y, Z };

// What a collider looks like, before the node's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 size{1.0f};     // box: full edge lengths
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule: end to end, caps included
  Axis axis = Axis::Y;  // capsule
};

class Collider : public Component {
 public:
  ~Collider() override;

  // Offset of the shape's centre from the node's origin, in local units.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);

  // The enabled Rigidbody this collider moves with, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  virtual ColliderShape shape() const = 0;

  void onEnable() override;
  void onDisable() override;

 protected:
  // Fields shared by every collider kind, for describeFields.
  void describeCommonFields(FieldVisitor& v);
  // A shape field changed at run time: the world rebuilds this collider before its next use.
  void shapeChanged();

 private:
  friend class physics_internal::PhysicsWorld;
  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  physics_internal::ColliderRecord* record_ = nullptr;  // set while the world holds this collider
  // attachedRigidbody() as of the scene's structure version `bodyVersion_` (0: never looked up);
  // the world asks for it every step, and the answer changes only with the tree.
  mutable Rigidbody* body_ = nullptr;
  mutable std::uint64_t bodyVersion_ = 0;
};

class BoxCollider final : public Collider {
 public:
  std::string_view typeName() const override { return "BoxCollider"; }
  void describeFields(FieldVisitor& v) override;
  ColliderShape shape() const override;
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

 private:
  Vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  std::string_view typeName() const override { return "SphereCollider"; }
  void describeFields(FieldVisitor& v) override;
  ColliderShape shape() const override;
  float radius() const { return radius_; }
  void setRadius(float radius);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  std::string_view typeName() const override { return "CapsuleCollider"; }
  void describeFields(FieldVisitor& v) override;
  ColliderShape shape() const override;
  float radius() const { return radius_; }
  void setRadius(float radius);
  // End to end along the axis, both caps included; below 2 x radius the capsule is a sphere.
  float height() const { return height_; }
  void setHeight(float height);
  Axis direction() const { return direction_; }
  void setDirection(Axis direction);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

// The upright capsule of a walking character. Collides and is queried like a capsule collider
// along Y; it moves where its node is put.
class CharacterController final : public Collider {
 public:
  std::string_view typeName() const override { return "CharacterController"; }
  void describeFields(FieldVisitor& v) override;
  ColliderShape shape() const override;
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace host
