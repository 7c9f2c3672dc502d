#include "host/physics/colliders.h"

#include <typeinfo>

#include "host/field_visitor.h"
#include "host/node.h"
#include "host/physics/physics.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"
#include "host/scene.h"

namespace host {

Collider::~Collider() {
  if (record_)
    if (Physics* p = Physics::find()) p->world().removeCollider(*this);
}

void Collider::setCenter(Vec3 center) {
  center_ = center;
  shapeChanged();
}

void Collider::setTrigger(bool trigger) {
  isTrigger_ = trigger;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  const Scene* scene = node().scene();
  if (scene && bodyVersion_ == scene->structureVersion()) return body_;
  body_ = nullptr;
  for (const Node* n = &node(); n && !body_; n = n->parent())
    for (const auto& c : n->components()) {
      // Rigidbody is final, so its dynamic type says it exactly, at a fraction of a cast's cost:
      // this walk runs for each moved collider in every frame whose tree changed.
      const Component& component = *c;
      if (typeid(component) == typeid(Rigidbody) && c->enabled()) {
        body_ = static_cast<Rigidbody*>(c.get());
        break;
      }
    }
  bodyVersion_ = scene ? scene->structureVersion() : 0;
  return body_;
}

void Collider::onEnable() {
  if (Physics* p = Physics::find()) p->world().addCollider(*this);
}

void Collider::onDisable() {
  if (record_)
    if (Physics* p = Physics::find()) p->world().removeCollider(*this);
}

void Collider::describeCommonFields(FieldVisitor& v) {
  v.field("isTrigger", isTrigger_);
  v.field("center", center_);
}

void Collider::shapeChanged() {
  if (record_)
    if (Physics* p = Physics::find()) p->world().colliderChanged(*this);
}

void BoxCollider::describeFields(FieldVisitor& v) {
  describeCommonFields(v);
  v.field("size", size_);
}

ColliderShape BoxCollider::shape() const { return {.kind = ColliderShape::Kind::Box, .size = size_}; }

void BoxCollider::setSize(Vec3 size) {
  size_ = size;
  shapeChanged();
}

void SphereCollider::describeFields(FieldVisitor& v) {
  describeCommonFields(v);
  v.field("radius", radius_);
}

ColliderShape SphereCollider::shape() const { return {.kind = ColliderShape::Kind::Sphere, .radius = radius_}; }

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::describeFields(FieldVisitor& v) {
  describeCommonFields(v);
  v.field("radius", radius_);
  v.field("height", height_);
  v.enumField("direction", direction_, {"X", "Y", "Z"});
}

ColliderShape CapsuleCollider::shape() const {
  return {.kind = ColliderShape::Kind::Capsule, .radius = radius_, .height = height_, .axis = direction_};
}

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(Axis direction) {
  direction_ = direction;
  shapeChanged();
}

void CharacterController::describeFields(FieldVisitor& v) {
  describeCommonFields(v);
  v.field("radius", radius_);
  v.field("height", height_);
}

ColliderShape CharacterController::shape() const {
  return {.kind = ColliderShape::Kind::Capsule, .radius = radius_, .height = height_, .axis = Axis::Y};
}

void CharacterController::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CharacterController::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

}  // namespace host
