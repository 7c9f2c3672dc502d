#include "host/physics/physics.h"

#include <cassert>

#include "host/component_registry.h"
#include "host/engine.h"
#include "host/physics/colliders.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"

namespace host {

Physics& Physics::install(Engine& engine) {
  if (Physics* existing = engine.findModule<Physics>()) return *existing;
  return static_cast<Physics&>(engine.addModule(std::make_unique<Physics>()));
}

Physics* Physics::find() { return Engine::exists() ? Engine::current().findModule<Physics>() : nullptr; }

Physics::Physics() : world_(std::make_unique<physics_internal::PhysicsWorld>()) {}

Physics::~Physics() = default;

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
  return world_->raycast(origin, direction, maxDistance);
}

std::vector<Ref<Collider>> Physics::overlapBox(Vec3 center, Vec3 halfExtents) {
  return world_->overlapBox(center, halfExtents);
}

std::vector<Ref<Collider>> Physics::overlapSphere(Vec3 center, float radius) {
  return world_->overlapSphere(center, radius);
}

std::vector<Ref<Collider>> Physics::overlapCapsule(Vec3 point0, Vec3 point1, float radius) {
  return world_->overlapCapsule(point0, point1, radius);
}

bool Physics::queriesHitTriggers() const { return world_->queriesHitTriggers; }

void Physics::setQueriesHitTriggers(bool hit) { world_->queriesHitTriggers = hit; }

void Physics::fixedStep(Engine&, float stepSeconds) { world_->step(stepSeconds); }

void Physics::shutdown(Engine&) { world_->releaseAll(); }

Physics& physics() {
  Physics* p = Physics::find();
  assert(p && "no Physics module installed in the current engine");
  return *p;
}

void registerPhysicsComponents() {
  auto& registry = ComponentRegistry::instance();
  registry.add<Rigidbody>("Rigidbody");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<SphereCollider>("SphereCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
  registry.add<CharacterController>("CharacterController");
}

}  // namespace host
