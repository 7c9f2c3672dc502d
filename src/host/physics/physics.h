#pragma once
// The 3D physics world as the frame sees it, and the queries game code asks of it.
//
// Each fixed step (0.02 s of scaled time): nodes whose world pose changed since the last step
// (by code, or because an ancestor moved) push that pose to their bodies and static colliders;
// the world steps with gravity kGravity; dynamic bodies write their pose back to their nodes.
// A dynamic body below a moving node is thereby carried along with it. Queries first bring the
// world up to date with the nodes, so they see what code moved earlier in the same frame.
//
// Install the module before the scene is built: components enabled while no Physics is installed
// never join a world.

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "host/frame_module.h"
#include "host/math.h"
#include "host/node.h"
#include "host/object.h"

namespace host {

class Collider;
class Engine;
class Rigidbody;
namespace physics_internal {
class PhysicsWorld;
}

struct RaycastHit {
  Ref<Collider> collider;
  NodeRef colliderNode;
  // The node of the Rigidbody the collider moves with, or the collider's own node.
  NodeRef node;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};   // unit, pointing out of the struck shape
  float distance = 0;  // from the ray's origin, in world units
};

class Physics final : public FrameModule {
 public:
  static constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Adds the module to `engine`, or returns the one it already has.
  static Physics& install(Engine& engine);
  // The current engine's module; nullptr when there is no engine or no physics in it.
  static Physics* find();

  Physics();
  ~Physics() override;

  // The nearest collider that the ray from `origin` along `direction` (any length but zero) strikes
  // within `maxDistance`. A collider that contains the origin is never reported, whatever its shape:
  // a ray cast from inside a piece finds what lies beyond it.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity);
  // Every collider whose shape touches or penetrates the probe; being near is not enough.
  // The box is unrotated; the capsule runs between two sphere centres.
  std::vector<Ref<Collider>> overlapBox(Vec3 center, Vec3 halfExtents);
  std::vector<Ref<Collider>> overlapSphere(Vec3 center, float radius);
  std::vector<Ref<Collider>> overlapCapsule(Vec3 point0, Vec3 point1, float radius);

  // Whether trigger colliders count in ray casts and overlaps (default: they do).
  bool queriesHitTriggers() const;
  void setQueriesHitTriggers(bool hit);

  void fixedStep(Engine& engine, float stepSeconds) override;
  void shutdown(Engine& engine) override;


 private:
  friend class Collider;
  friend class Rigidbody;
  physics_internal::PhysicsWorld& world() { return *world_; }

  std::unique_ptr<physics_internal::PhysicsWorld> world_;
};

// The current engine's physics; the module must be installed.
Physics& physics();

// Registers "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController".
void registerPhysicsComponents();

}  // namespace host
