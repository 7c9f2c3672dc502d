#include "host/physics/rigidbody.h"

#include "host/field_visitor.h"
#include "host/physics/bullet_math.h"
#include "host/physics/physics.h"
#include "host/physics/physics_world.h"

namespace host {

using physics_internal::toBt;
using physics_internal::toGlm;

Rigidbody::~Rigidbody() {
  if (object_)
    if (Physics* p = Physics::find()) p->world().removeBody(*this);
}

void Rigidbody::describeFields(FieldVisitor& v) {
  v.field("mass", mass_);
  v.field("drag", drag_);
  v.field("angularDrag", angularDrag_);
  v.field("useGravity", useGravity_);
  v.field("isKinematic", isKinematic_);
}

void Rigidbody::setMass(float mass) {
  mass_ = mass;
  settingsChanged();
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  settingsChanged();
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  settingsChanged();
}

void Rigidbody::setDrag(float drag) {
  drag_ = drag;
  settingsChanged();
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = drag;
  settingsChanged();
}

Vec3 Rigidbody::velocity() const {
  if (isKinematic_) return Vec3{0.0f};
  return object_ ? toGlm(object_->rigidBody()->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 velocity) {
  velocity_ = velocity;
  if (object_ && !isKinematic_) {
    object_->rigidBody()->setLinearVelocity(toBt(velocity));
    object_->rigidBody()->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (isKinematic_) return Vec3{0.0f};
  return object_ ? toGlm(object_->rigidBody()->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 velocity) {
  angularVelocity_ = velocity;
  if (object_ && !isKinematic_) {
    object_->rigidBody()->setAngularVelocity(toBt(velocity));
    object_->rigidBody()->activate(true);
  }
}

bool Rigidbody::isSleeping() const {
  return object_ && object_->inWorld && !isKinematic_ && object_->rigidBody()->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::onEnable() {
  if (Physics* p = Physics::find()) p->world().addBody(*this);
}

void Rigidbody::onDisable() {
  if (object_)
    if (Physics* p = Physics::find()) p->world().removeBody(*this);
}

void Rigidbody::settingsChanged() {
  if (object_)
    if (Physics* p = Physics::find()) p->world().bodySettingsChanged(*this);
}

}  // namespace host
