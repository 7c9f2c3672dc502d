#pragma once
// Internal: the Bullet world behind Physics and the records that tie components to Bullet objects.
//
// Every object keeps a compound shape, so that a Rigidbody with several colliders (on its node
// and on descendants) is one body (Bullet is handed the lone shape itself when an object has one
// collider at its origin): a PhysicsObject is either a Rigidbody with all its colliders or a
// single collider of its own (a static collider, or a trigger, which never pushes anything and so
// never joins a body's compound). Adding and removing components only marks what changed; the next
// sync (before a step or a query) places colliders, rebuilds the objects that changed and pushes
// the poses of moved nodes.
//
// Invariant: a record's component pointer is valid while the record exists. Components leave the
// world in onDisable, which the scene runs before any component is freed.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/physics/physics.h"
#include "host/physics/shape_geometry.h"

namespace host {
class Collider;
class Rigidbody;
}  // namespace host

namespace host::physics_internal {

struct PhysicsObject;

struct ColliderRecord {
  Collider* collider = nullptr;
  PhysicsObject* object = nullptr;  // none until the next sync places the collider
  std::unique_ptr<btConvexShape> shape;
  ShapeGeometry geometry;         // the same shape, for the exact ray and containment tests
  Vec3 builtScale{0.0f};          // the node's world scale the shape was built for
  btTransform frameFromCollider;  // the shape's pose in the object's node frame
  std::uint64_t seenPoseVersion = 0;
};

struct PhysicsObject {
  Rigidbody* body = nullptr;  // none: a single static or trigger collider
  Node* frameNode = nullptr;  // the body's node, or the collider's
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when `body`
  std::vector<ColliderRecord*> colliders;     // child i of the compound
  // The Bullet body's frame (centre of mass, principal axes) within the node frame; identity for
  // a collider of its own.
  btTransform frameToBody = btTransform::getIdentity();
  bool bodyAtFrame = true;  // frameToBody is the identity (most static colliders): a pose needs no product
  btVector3 inertiaPerKg{1, 1, 1};
  std::uint64_t seenPoseVersion = 0;
  bool needsRebuild = true;
  bool inWorld = false;
  // A static or kinematic object's broadphase bounds were placed at its current pose since the
  // last step's bounds pass.
  bool boundsPlaced = false;
  bool awakeAfterLastStep = false;

  btRigidBody* rigidBody() const { return body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

// Bullet's world, whose bounds pass at the start of a step skips the static and kinematic objects
// the sync placed since the last one (their bounds are current; a second placement costs as much
// again and moves nothing).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

// Bullet's tree broadphase keeps whatever moved in the last two steps in its dynamic tree and tests
// that tree against itself in every step. The lane segments, their boards and the pieces riding
// them are static or kinematic objects that move in every step, so that test walked their many
// overlaps with each other, pairs that never collide. Here static and kinematic objects stay in the
// fixed tree and are re-filed there as they move, with the reach ahead and the margin Bullet gives
// a moving leaf; the dynamic tree holds the dynamic bodies, tested against both trees as before.
class MovingStaticsBroadphase final : public btDbvtBroadphase {
 public:
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  // Mass, kinematic switch, gravity switch or drag changed.
  void bodySettingsChanged(Rigidbody& body);
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  // A shape field or the trigger flag changed.
  void colliderChanged(Collider& collider);

  void step(float seconds);

  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance);
  std::vector<Ref<Collider>> overlapBox(Vec3 center, Vec3 halfExtents);
  std::vector<Ref<Collider>> overlapSphere(Vec3 center, float radius);
  std::vector<Ref<Collider>> overlapCapsule(Vec3 point0, Vec3 point1, float radius);

  // Takes everything out of the world and stops accepting components (the engine is closing).
  void releaseAll();

  bool queriesHitTriggers = true;

 private:
  void syncFromNodes();
  void placeColliders();
  // The body whose compound the collider belongs in; nullptr: an object of its own.
  static Rigidbody* owner(const Collider& collider);
  void detach(ColliderRecord& record);
  static btDefaultCollisionConstructionInfo poolSizes();
  void destroyObject(PhysicsObject& object);
  void rebuild(PhysicsObject& object);
  void configureBody(PhysicsObject& object);
  void pushPose(PhysicsObject& object);
  // Wakes the sleeping bodies whose bounds meet the object's bounds in the broadphase.
  void wakeBodiesTouching(btCollisionObject& object);
  void writeBack();
  void addToWorld(PhysicsObject& object);
  void removeFromWorld(PhysicsObject& object);
  bool movedWithinObject(const ColliderRecord& record) const;
  std::vector<Ref<Collider>> overlap(const btConvexShape& probe, const btTransform& pose);

  // Declared in construction order; the destructor empties the world before these go.
  btDefaultCollisionConfiguration configuration_{poolSizes()};
  btCollisionDispatcher dispatcher_{&configuration_};
  MovingStaticsBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  DynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};

  // In the order components arrived, which keeps runs reproducible.
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<PhysicsObject>> objects_;
  std::vector<const btCollisionObject*> candidates_;  // scratch of the broadphase queries
  bool placementDirty_ = false;
  // Whether a dynamic body slept after the last step: only then can a moved object need to wake one.
  bool anyBodyAsleep_ = false;
  bool closed_ = false;
};

}  // namespace host::physics_internal
