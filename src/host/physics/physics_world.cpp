#include "host/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "host/physics/bullet_math.h"
#include "host/physics/colliders.h"
#include "host/physics/rigidbody.h"

namespace host::physics_internal {
namespace {

// Shapes never shrink below this (world units): Bullet's shapes need a positive size.
constexpr float kMinExtent = 1e-4f;
// Overlap probes count shapes this close as touching, to absorb the narrow phase's rounding.
constexpr float kTouchTolerance = 1e-4f;
// A collider whose pose in its body's frame moved less than this keeps its place in the compound.
constexpr float kPoseTolerance = 1e-5f;

template <class T>
void eraseValue(std::vector<T>& v, const T& value) {
  v.erase(std::find(v.begin(), v.end(), value));
}

template <class T>
void eraseOwned(std::vector<std::unique_ptr<T>>& v, const T* value) {
  v.erase(std::find_if(v.begin(), v.end(), [&](const std::unique_ptr<T>& p) { return p.get() == value; }));
}

float largest(Vec3 v) { return std::max({v.x, v.y, v.z}); }

// The shape of `collider` with its node's world scale, as Bullet sees it and as the exact tests do.
void buildShape(ColliderRecord& record) {
  const ColliderShape s = record.collider->shape();
  record.builtScale = record.collider->node().lossyScale();
  const Vec3 scale = glm::abs(record.builtScale);
  ShapeGeometry& g = record.geometry;
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      g.kind = ShapeGeometry::Kind::Box;
      g.halfExtents = glm::max(glm::abs(s.size) * scale * 0.5f, Vec3{kMinExtent});
      record.shape = std::make_unique<btBoxShape>(toBt(g.halfExtents));
      break;
    case ColliderShape::Kind::Sphere:
      g.kind = ShapeGeometry::Kind::Sphere;
      g.radius = std::max(std::fabs(s.radius) * largest(scale), kMinExtent);
      record.shape = std::make_unique<btSphereShape>(g.radius);
      break;
    case ColliderShape::Kind::Capsule: {
      g.kind = ShapeGeometry::Kind::Capsule;
      g.axis = static_cast<int>(s.axis);
      const float across = std::max(scale[(g.axis + 1) % 3], scale[(g.axis + 2) % 3]);
      g.radius = std::max(std::fabs(s.radius) * across, kMinExtent);
      g.halfSegment = std::max(std::fabs(s.height) * scale[g.axis] * 0.5f - g.radius, 0.0f);
      const float segment = 2 * g.halfSegment;
      if (g.axis == 0)
        record.shape = std::make_unique<btCapsuleShapeX>(g.radius, segment);
      else if (g.axis == 1)
        record.shape = std::make_unique<btCapsuleShape>(g.radius, segment);
      else
        record.shape = std::make_unique<btCapsuleShapeZ>(g.radius, segment);
      break;
    }
  }
}

// Where the collider's shape sits in the frame of the object's node (unscaled: scale is in the shape).
btTransform frameFromCollider(const PhysicsObject& object, const ColliderRecord& record) {
  const Node& node = record.collider->node();
  if (&node == object.frameNode)  // exact, so that a lone collider's pose carries no rounding
    return btTransform(btQuaternion::getIdentity(), toBt(record.collider->center() * node.lossyScale()));
  const Quat frameInverse = glm::inverse(object.frameNode->rotation());
  const Vec3 centre = node.transformPoint(record.collider->center());
  return btTransform(toBt(glm::normalize(frameInverse * node.rotation())),
                     toBt(frameInverse * (centre - object.frameNode->position())));
}

bool isIdentity(const btTransform& t) {
  return t.getOrigin().fuzzyZero() && t.getBasis() == btMatrix3x3::getIdentity();
}

bool nearlyEqual(const btTransform& a, const btTransform& b) {
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return (a.getOrigin() - b.getOrigin()).length() <= kPoseTolerance && std::fabs(qa.dot(qb)) >= 1 - kPoseTolerance;
}

// The nearest entry point among the colliders whose objects the broadphase finds along the ray.
class NearestRayEntry final : public btBroadphaseRayCallback {
 public:
  NearestRayEntry(const btVector3& from, const btVector3& direction, float length, bool hitTriggers)
      : from_(from), direction_(direction), nearest_(length), hitTriggers_(hitTriggers) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* body = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* object = static_cast<const PhysicsObject*>(body->getUserPointer());
    for (std::size_t i = 0; i < object->colliders.size(); ++i) {
      const ColliderRecord& record = *object->colliders[i];
      if (!hitTriggers_ && record.collider->isTrigger()) continue;
      const btTransform pose = body->getWorldTransform() * object->compound->getChildTransform(static_cast<int>(i));
      const Vec3 origin = toGlm(pose.invXform(from_));
      const Vec3 direction = toGlm(pose.getBasis().transpose() * direction_);
      if (contains(record.geometry, origin)) continue;
      if (const auto entry = rayEntry(record.geometry, origin, direction, nearest_); entry && entry->distance < nearest_) {
        nearest_ = entry->distance;
        hit_ = &record;
        normal_ = toGlm(pose.getBasis() * toBt(entry->normal));
      }
    }
    return true;
  }

  const ColliderRecord* hit() const { return hit_; }
  float distance() const { return nearest_; }
  Vec3 normal() const { return normal_; }

 private:
  btVector3 from_, direction_;
  float nearest_;
  bool hitTriggers_;
  const ColliderRecord* hit_ = nullptr;
  Vec3 normal_{0.0f};
};

class CollectObjects final : public btBroadphaseAabbCallback {
 public:
  explicit CollectObjects(std::vector<const btCollisionObject*>& out) : out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

 private:
  std::vector<const btCollisionObject*>& out_;
};

class TouchTest final : public btCollisionWorld::ContactResultCallback {
 public:
  TouchTest() { m_closestDistanceThreshold = kTouchTolerance; }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= kTouchTolerance) touching = true;
    return 0;
  }
  bool touching = false;
};

}  // namespace

// Bullet's default pools hold 4,096 contact manifolds and 4,096 collision algorithms, some 4 MB
// written through when the world is made, in every process with physics. The game's scenes keep a
// handful of pairs touching (8 at most in 20,000 autoplay frames); beyond a pool Bullet takes
// memory from the heap, so a larger scene only allocates more.
btDefaultCollisionConstructionInfo PhysicsWorld::poolSizes() {
  constexpr int kPooledPairs = 64;
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
  return info;
}

PhysicsWorld::PhysicsWorld() {
  world_.setGravity(toBt(Physics::kGravity));
  // Static colliders that move get their bounds updated when their pose is pushed; the rest of
  // the static world is not touched every step.
  world_.setForceUpdateAllAabbs(false);
  // The lanes move dozens of colliders every step. Their pairs are found once in the step's own
  // broadphase pass instead of once per moved collider.
  broadphase_.m_deferedcollide = true;
  // Each moved collider's broadphase box reaches a tenth of its size ahead, so that a lane segment
  // is re-filed in the tree every few steps instead of every step; wider boxes meet more pairs.
  broadphase_.setVelocityPrediction(0.1f);
  // The game's contacts are single pieces resting on boards and lanes, no stacks: 5 solver passes
  // settle them as 10 do (the same placements in autoplay runs), at 0.6x the solver's time.
  world_.getSolverInfo().m_numIterations = 5;
}

PhysicsWorld::~PhysicsWorld() { releaseAll(); }

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    auto& record = *static_cast<PhysicsObject*>(object->getUserPointer());
    if (record.boundsPlaced)
      record.boundsPlaced = false;
    else if (m_forceUpdateAllAabbs || object->isActive())  // as Bullet's own pass: what sleeps has not moved
      updateSingleAabb(object);
  }
}

namespace {

// A stage list of Bullet's broadphase: proxies linked through links[0] (previous) and links[1] (next).
void unlink(btDbvtProxy* proxy, btDbvtProxy*& list) {
  if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
  else list = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
}

void link(btDbvtProxy* proxy, btDbvtProxy*& list) {
  proxy->links[0] = nullptr;
  proxy->links[1] = list;
  if (list) list->links[0] = proxy;
  list = proxy;
}

}  // namespace

void MovingStaticsBroadphase::setAabb(btBroadphaseProxy* handle, const btVector3& aabbMin, const btVector3& aabbMax,
                                      btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(handle);
  if (!(proxy->m_collisionFilterGroup & btBroadphaseProxy::StaticFilter)) {
    btDbvtBroadphase::setAabb(handle, aabbMin, aabbMax, dispatcher);
    return;
  }
  btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);  // update() grows it in place
  bool refiled = true;
  if (proxy->stage != STAGECOUNT) {  // new proxies start in the dynamic tree
    unlink(proxy, m_stageRoots[proxy->stage]);
    m_sets[0].remove(proxy->leaf);
    proxy->leaf = m_sets[1].insert(box, proxy);
    proxy->stage = STAGECOUNT;
    link(proxy, m_stageRoots[STAGECOUNT]);
  } else if (Intersect(proxy->leaf->volume, box)) {
    // Moving: the leaf grows by the margin and reaches ahead along the move by a share of its size.
    btVector3 reach = (proxy->m_aabbMax - proxy->m_aabbMin) / 2 * m_prediction;
    const btVector3 move = aabbMin - proxy->m_aabbMin;
    for (int axis = 0; axis < 3; ++axis)
      if (move[axis] < 0) reach[axis] = -reach[axis];
    refiled = m_sets[1].update(proxy->leaf, box, reach, gDbvtMargin);
  } else {  // a jump
    m_sets[1].update(proxy->leaf, box);
  }
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  // The step's clean-up drops the pairs whose leaves no longer meet.
  if (refiled) m_needcleanup = true;
}

// --- Components joining and leaving -----------------------------------------------------------

void PhysicsWorld::addBody(Rigidbody& body) {
  if (closed_ || body.object_) return;
  auto object = std::make_unique<PhysicsObject>();
  object->body = &body;
  object->frameNode = &body.node();
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
  auto rigid = std::make_unique<btRigidBody>(info);
  rigid->setUserPointer(object.get());
  rigid->setLinearVelocity(toBt(body.velocity_));
  rigid->setAngularVelocity(toBt(body.angularVelocity_));
  object->object = std::move(rigid);
  body.object_ = object.get();
  objects_.push_back(std::move(object));
  placementDirty_ = true;  // colliders below may move over to this body
}

void PhysicsWorld::removeBody(Rigidbody& body) {
  PhysicsObject* object = body.object_;
  if (!object) return;
  body.velocity_ = toGlm(object->rigidBody()->getLinearVelocity());
  body.angularVelocity_ = toGlm(object->rigidBody()->getAngularVelocity());
  for (ColliderRecord* record : object->colliders) record->object = nullptr;
  body.object_ = nullptr;
  destroyObject(*object);
  placementDirty_ = true;
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& body) {
  PhysicsObject* object = body.object_;
  if (!object || object->needsRebuild || !object->inWorld) return;  // the rebuild applies them
  // Out of the world and back in: Bullet keeps no pairs, contacts or island state of the old mode.
  removeFromWorld(*object);
  configureBody(*object);
  addToWorld(*object);
}

void PhysicsWorld::addCollider(Collider& collider) {
  if (closed_ || collider.record_) return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  collider.record_ = record.get();
  colliders_.push_back(std::move(record));
  placementDirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
  ColliderRecord* record = collider.record_;
  if (!record) return;
  detach(*record);
  collider.record_ = nullptr;
  eraseOwned(colliders_, record);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
  ColliderRecord* record = collider.record_;
  if (!record) return;
  if (record->object) record->object->needsRebuild = true;
  placementDirty_ = true;  // a changed trigger flag moves it between a body and an object of its own
}

void PhysicsWorld::releaseAll() {
  for (auto& object : objects_) {
    removeFromWorld(*object);
    if (object->body) object->body->object_ = nullptr;
  }
  for (auto& record : colliders_) record->collider->record_ = nullptr;
  objects_.clear();
  colliders_.clear();
  closed_ = true;
}

// --- Keeping Bullet in step with the nodes --------------------------------------------------

void PhysicsWorld::step(float seconds) {
  syncFromNodes();
  world_.stepSimulation(seconds, 0, seconds);
  writeBack();
}

void PhysicsWorld::syncFromNodes() {
  for (auto& record : colliders_) {
    if (!record->object) continue;  // placed below
    const std::uint64_t version = record->collider->node().poseVersion();
    if (version == record->seenPoseVersion) continue;
    record->seenPoseVersion = version;
    // A re-parented collider may belong to another body now.
    if (owner(*record->collider) != record->object->body)
      placementDirty_ = true;
    else if (!record->object->needsRebuild && movedWithinObject(*record))
      record->object->needsRebuild = true;
  }
  if (placementDirty_) placeColliders();
  anyBodyAsleep_ = std::any_of(objects_.begin(), objects_.end(), [](const auto& object) {
    const btRigidBody* rigid = object->rigidBody();
    return rigid && object->inWorld && !object->body->isKinematic() && rigid->getActivationState() == ISLAND_SLEEPING;
  });
  for (auto& object : objects_) {
    if (object->needsRebuild)
      rebuild(*object);
    else if (object->frameNode->poseVersion() != object->seenPoseVersion)
      pushPose(*object);
  }
}

bool PhysicsWorld::movedWithinObject(const ColliderRecord& record) const {
  const Node& node = record.collider->node();
  if (node.lossyScale() != record.builtScale) return true;
  // On the object's own node the collider's place depends on the scale alone.
  return &node != record.object->frameNode &&
         !nearlyEqual(frameFromCollider(*record.object, record), record.frameFromCollider);
}

void PhysicsWorld::placeColliders() {
  placementDirty_ = false;
  for (auto& owned : colliders_) {
    ColliderRecord& record = *owned;
    Collider& collider = *record.collider;
    Rigidbody* body = owner(collider);
    if (record.object && record.object->body == body) continue;
    detach(record);
    if (body) {
      body->object_->colliders.push_back(&record);
      body->object_->needsRebuild = true;
      record.object = body->object_;
      continue;
    }
    auto object = std::make_unique<PhysicsObject>();
    object->frameNode = &collider.node();
    object->object = std::make_unique<btCollisionObject>();
    object->object->setUserPointer(object.get());
    object->colliders.push_back(&record);
    record.object = object.get();
    objects_.push_back(std::move(object));
  }
}

Rigidbody* PhysicsWorld::owner(const Collider& collider) {
  if (collider.isTrigger()) return nullptr;  // triggers never push: they are objects of their own
  Rigidbody* body = collider.attachedRigidbody();
  return body && body->object_ ? body : nullptr;
}

void PhysicsWorld::detach(ColliderRecord& record) {
  PhysicsObject* object = record.object;
  if (!object) return;
  record.object = nullptr;
  if (!object->body) {
    destroyObject(*object);
    return;
  }
  eraseValue(object->colliders, &record);
  object->needsRebuild = true;
}

void PhysicsWorld::destroyObject(PhysicsObject& object) {
  removeFromWorld(object);
  eraseOwned(objects_, &object);
}

void PhysicsWorld::rebuild(PhysicsObject& object) {
  removeFromWorld(object);
  object.needsRebuild = false;
  object.compound.reset();  // before its child shapes go
  btTransform principal = btTransform::getIdentity();
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(object.colliders.size()));
  for (ColliderRecord* record : object.colliders) {
    buildShape(*record);
    record->frameFromCollider = frameFromCollider(object, *record);
    record->seenPoseVersion = record->collider->node().poseVersion();
    compound->addChildShape(record->frameFromCollider, record->shape.get());
  }
  if (object.body && !object.colliders.empty()) {
    // Bullet bodies turn about their origin: put it at the centre of mass, axes along the
    // principal axes of inertia, with each collider weighing by its volume.
    std::vector<btScalar> masses;
    float total = 0;
    for (const ColliderRecord* record : object.colliders) total += record->geometry.volume();
    for (const ColliderRecord* record : object.colliders)
      masses.push_back(total > 0 ? record->geometry.volume() / total : 1.0f / object.colliders.size());
    compound->calculatePrincipalAxisTransform(masses.data(), principal, object.inertiaPerKg);
  } else if (!object.body) {
    principal = object.colliders.front()->frameFromCollider;  // a lone collider: the object sits where its shape does
  }
  const btTransform toPrincipal = principal.inverse();
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
  compound->recalculateLocalAabb();
  object.frameToBody = principal;
  object.bodyAtFrame = principal.getOrigin() == btVector3(0, 0, 0) && principal.getBasis() == btMatrix3x3::getIdentity();
  // A lone shape at the object's origin goes to Bullet as itself: the compound's collision
  // algorithms cost as much again as the box-box test they wrap. The compound stays, for the
  // queries, which read each collider's pose from it.
  const bool lone = compound->getNumChildShapes() == 1 && isIdentity(compound->getChildTransform(0));
  object.object->setCollisionShape(lone ? compound->getChildShape(0) : static_cast<btCollisionShape*>(compound.get()));
  object.compound = std::move(compound);
  if (object.body) {
    configureBody(object);
  } else {
    const bool trigger = object.colliders.front()->collider->isTrigger();
    object.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  }
  pushPose(object);
  addToWorld(object);
}

void PhysicsWorld::configureBody(PhysicsObject& object) {
  btRigidBody& rigid = *object.rigidBody();
  const Rigidbody& body = *object.body;
  rigid.setCollisionFlags(rigid.getCollisionFlags() &
                          ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
  if (body.isKinematic()) {
    rigid.setMassProps(0, btVector3(0, 0, 0));  // sets the static flag
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    const float mass = std::max(body.mass(), Rigidbody::kMinMass);
    rigid.setMassProps(mass, object.inertiaPerKg * mass);
    rigid.forceActivationState(ACTIVE_TAG);
  }
  rigid.setDeactivationTime(0);
  rigid.setDamping(std::clamp(body.drag(), 0.0f, 1.0f), std::clamp(body.angularDrag(), 0.0f, 1.0f));
  rigid.setFlags((rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) | (body.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY));
  rigid.setGravity(body.useGravity() ? toBt(Physics::kGravity) : btVector3(0, 0, 0));
  rigid.clearForces();
  rigid.updateInertiaTensor();
  object.awakeAfterLastStep = !body.isKinematic();
}

void PhysicsWorld::pushPose(PhysicsObject& object) {
  // A teleport: the interpolation pose moves too, so a kinematic body gains no velocity from it.
  // Bodies below a moved node are teleported with it, which is how they ride along.
  const btTransform pose =
      object.bodyAtFrame ? worldPose(*object.frameNode) : worldPose(*object.frameNode) * object.frameToBody;
  btRigidBody* rigid = object.rigidBody();
  const bool dynamic = rigid && !object.body->isKinematic();
  // Bullet wakes nothing for a static or kinematic object that jumps: wake what rested on it here.
  if (object.inWorld && !dynamic) wakeBodiesTouching(*object.object);
  object.object->setWorldTransform(pose);
  object.object->setInterpolationWorldTransform(pose);
  if (rigid) rigid->updateInertiaTensor();
  if (dynamic) rigid->activate(true);
  if (object.inWorld) {
    world_.updateSingleAabb(object.object.get());
    // A dynamic body's bounds also reach where the step predicts it, which only the step's pass knows.
    object.boundsPlaced = !dynamic;
    if (!dynamic) wakeBodiesTouching(*object.object);  // and what it lands on there
  }
  object.seenPoseVersion = object.frameNode->poseVersion();
}

void PhysicsWorld::wakeBodiesTouching(btCollisionObject& object) {
  if (!anyBodyAsleep_) return;
  btVector3 low, high;
  broadphase_.getAabb(object.getBroadphaseHandle(), low, high);
  candidates_.clear();
  CollectObjects collect(candidates_);
  broadphase_.aabbTest(low, high, collect);
  for (const btCollisionObject* other : candidates_)
    if (other->getActivationState() == ISLAND_SLEEPING && !other->isStaticOrKinematicObject()) other->activate(true);
}

void PhysicsWorld::writeBack() {
  for (auto& object : objects_) {
    btRigidBody* rigid = object->rigidBody();
    if (!rigid || !object->inWorld || object->body->isKinematic()) continue;
    // Also in the step that put the body to sleep: that step still moved it.
    const bool awake = rigid->isActive();
    if (!awake && !object->awakeAfterLastStep) continue;
    object->awakeAfterLastStep = awake;
    const btTransform pose = rigid->getWorldTransform() * object->frameToBody.inverse();
    Node& node = *object->frameNode;
    node.setPosition(toGlm(pose.getOrigin()));
    node.setRotation(toGlm(pose.getRotation()));
    object->seenPoseVersion = node.poseVersion();
    for (ColliderRecord* record : object->colliders) record->seenPoseVersion = record->collider->node().poseVersion();
  }
}

void PhysicsWorld::addToWorld(PhysicsObject& object) {
  if (object.inWorld || object.colliders.empty()) return;
  if (btRigidBody* rigid = object.rigidBody())
    world_.addRigidBody(rigid);
  else
    world_.addCollisionObject(object.object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  object.inWorld = true;
  // A kinematic body placed by a query's sync may come back dynamic: its bounds then still need
  // the step's predicted pose, so the step's pass places whatever (re-)entered.
  object.boundsPlaced = false;
}

void PhysicsWorld::removeFromWorld(PhysicsObject& object) {
  if (!object.inWorld) return;
  if (btRigidBody* rigid = object.rigidBody())
    world_.removeRigidBody(rigid);
  else
    world_.removeCollisionObject(object.object.get());
  object.inWorld = false;
}

// --- Queries -----------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
  const float directionLength = glm::length(direction);
  if (!(directionLength > 0) || !(maxDistance > 0)) return std::nullopt;
  syncFromNodes();
  const Vec3 unit = direction / directionLength;
  // Bullet's broadphase walks a finite segment: an endless ray ends past the world's bounds.
  btVector3 low, high;
  broadphase_.getBroadphaseAabb(low, high);
  float reach = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 c{(corner & 1 ? high : low).x(), (corner & 2 ? high : low).y(), (corner & 4 ? high : low).z()};
    reach = std::max(reach, glm::length(c - origin));
  }
  const float length = std::min(maxDistance, reach + 1);
  NearestRayEntry nearest(toBt(origin), toBt(unit), length, queriesHitTriggers);
  broadphase_.rayTest(toBt(origin), toBt(origin + unit * length), nearest);
  const ColliderRecord* record = nearest.hit();
  if (!record) return std::nullopt;
  Collider& collider = *record->collider;
  const Rigidbody* body = collider.attachedRigidbody();
  return RaycastHit{.collider = &collider,
                    .colliderNode = &collider.node(),
                    .node = body ? &body->node() : &collider.node(),
                    .point = origin + unit * nearest.distance(),
                    .normal = nearest.normal(),
                    .distance = nearest.distance()};
}

std::vector<Ref<Collider>> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents) {
  const btBoxShape box(toBt(glm::max(glm::abs(halfExtents), Vec3{kMinExtent})));
  return overlap(box, btTransform(btQuaternion::getIdentity(), toBt(center)));
}

std::vector<Ref<Collider>> PhysicsWorld::overlapSphere(Vec3 center, float radius) {
  const btSphereShape sphere(std::max(std::fabs(radius), kMinExtent));
  return overlap(sphere, btTransform(btQuaternion::getIdentity(), toBt(center)));
}

std::vector<Ref<Collider>> PhysicsWorld::overlapCapsule(Vec3 point0, Vec3 point1, float radius) {
  const float r = std::max(std::fabs(radius), kMinExtent);
  const Vec3 axis = point1 - point0;
  const float segment = glm::length(axis);
  const btTransform at(btQuaternion::getIdentity(), toBt((point0 + point1) * 0.5f));
  if (segment < kMinExtent) return overlap(btSphereShape(r), at);
  // Bullet's capsule runs along its Y axis: turn Y onto the segment.
  const btTransform pose(shortestArcQuat(btVector3(0, 1, 0), toBt(axis / segment)), at.getOrigin());
  return overlap(btCapsuleShape(r, segment), pose);
}

std::vector<Ref<Collider>> PhysicsWorld::overlap(const btConvexShape& probe, const btTransform& pose) {
  syncFromNodes();
  std::vector<Ref<Collider>> found;
  btVector3 low, high;
  probe.getAabb(pose, low, high);
  candidates_.clear();
  CollectObjects collect(candidates_);
  broadphase_.aabbTest(low, high, collect);

  btCollisionObject probeObject;
  probeObject.setCollisionShape(const_cast<btConvexShape*>(&probe));
  probeObject.setWorldTransform(pose);
  for (const btCollisionObject* body : candidates_) {
    const auto* object = static_cast<const PhysicsObject*>(body->getUserPointer());
    for (std::size_t i = 0; i < object->colliders.size(); ++i) {
      const ColliderRecord& record = *object->colliders[i];
      if (!queriesHitTriggers && record.collider->isTrigger()) continue;
      const btTransform childPose = body->getWorldTransform() * object->compound->getChildTransform(static_cast<int>(i));
      btVector3 childLow, childHigh;
      record.shape->getAabb(childPose, childLow, childHigh);
      if (!TestAabbAgainstAabb2(low, high, childLow, childHigh)) continue;
      // Each shape on its own, so that the answer names the collider and not just its body.
      btCollisionObject child;
      child.setCollisionShape(record.shape.get());
      child.setWorldTransform(childPose);
      TouchTest touch;
      world_.contactPairTest(&probeObject, &child, touch);
      if (touch.touching) found.emplace_back(record.collider);
    }
  }
  return found;
}

}  // namespace host::physics_internal
