#pragma once
// A rigid body: the node it sits on moves under physics (dynamic) or the physics world follows the
// node (kinematic). Its shape is the colliders on its node and on descendants that have no nearer
// Rigidbody of their own; a body without colliders stays out of the world. Velocities are in world
// units per second and radians per second about world axes.

#include <string_view>

#include "host/component.h"
#include "host/math.h"

namespace host {

namespace physics_internal {
struct PhysicsObject;
class PhysicsWorld;
}  // namespace physics_internal

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;
  std::string_view typeName() const override { return "Rigidbody"; }
  void describeFields(FieldVisitor& v) override;

  // Kilograms; a dynamic body weighs at least kMinMass.
  static constexpr float kMinMass = 1e-3f;
  float mass() const { return mass_; }
  void setMass(float mass);
  // Kinematic bodies follow their node and are never moved by contacts, gravity or velocity.
  // Switching either way at run time leaves no state of the old mode behind.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  // Share of the linear / angular velocity lost per second, 0..1.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);

  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 velocity);
  // A dynamic body at rest that the world has stopped simulating until something touches it.
  bool isSleeping() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class physics_internal::PhysicsWorld;
  void settingsChanged();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  // The velocities while the body is out of the world; inside it the world's body holds them.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  physics_internal::PhysicsObject* object_ = nullptr;  // set while the world holds this body
};

}  // namespace host
