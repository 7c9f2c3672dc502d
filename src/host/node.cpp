#include "host/node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "host/scene.h"

namespace host {
namespace {
// Stamps are compared only within one scene, and a scene lives on one thread.
std::uint64_t nextPoseStamp() {
  thread_local std::uint64_t counter = 0;
  return ++counter;
}
}  // namespace

Node::Node(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) { poseStamp_ = nextPoseStamp(); }

Node::~Node() = default;

bool Node::activeInHierarchy() const {
  if (prototype_) return false;
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

void Node::setActive(bool active) {
  if (active == activeSelf_) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  if (scene_) scene_->structureChanged(*this);
  const bool now = activeInHierarchy();
  if (was == now || !scene_) return;
  if (now)
    scene_->onActivated(*this);
  else
    scene_->onDeactivated(*this);
}

void Node::detachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    if (scene_) scene_->structureChanged(*this);
  } else if (scene_ && !prototype_) {
    scene_->detachRoot(*this);
  }
}

void Node::setParent(Node* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (Node* p = parent; p; p = p->parent_)
    if (p == this) return;  // a node cannot move below itself
  const bool wasActive = activeInHierarchy();
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();

  detachFromParent();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    if (scene_) scene_->structureChanged(*this);
  } else if (scene_ && !prototype_) {
    scene_->attachRoot(*this);
  }

  if (keepWorldPose) {
    if (parent) {
      localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
      localPosition_ = parent->inverseTransformPoint(worldPos);
      const Vec3 ps = parent->lossyScale();
      localScale_ = Vec3{ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                         ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      localRotation_ = worldRot;
      localPosition_ = worldPos;
      localScale_ = worldScale;
    }
  }
  markPoseDirty(PoseChange::Turned);

  const bool nowActive = activeInHierarchy();
  if (scene_ && wasActive != nowActive) {
    if (nowActive)
      scene_->onActivated(*this);
    else
      scene_->onDeactivated(*this);
  }
}

void Node::moveToLastSibling() {
  if (!parent_) {
    if (scene_ && !prototype_) {
      scene_->detachRoot(*this);
      scene_->attachRoot(*this);
    }
    return;
  }
  auto& siblings = parent_->children_;
  std::rotate(std::find(siblings.begin(), siblings.end(), this), std::find(siblings.begin(), siblings.end(), this) + 1,
              siblings.end());
  if (scene_) scene_->structureChanged(*this);
}

int Node::siblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : scene_->roots();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

Node* Node::child(std::string_view name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Node* Node::find(std::string_view path) const {
  const Node* n = this;
  while (n && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    n = part.empty() ? n : n->child(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(n);
}

bool Node::markPoseDirty(PoseChange change) {
  worldDirty_ = inverseWorldDirty_ = true;
  if (change == PoseChange::Turned) worldRotationDirty_ = true;
  poseStamp_ = nextPoseStamp();
  if (!poseHeld_) return false;
  // A child that holds nothing is dirty already and its stamp, unread since it was given, differs
  // from every one an observer kept: it and its subtree need no new marks.
  bool childHeld = false;
  for (Node* c : children_)
    if (c->poseHeld_ && c->markPoseDirty(change)) childHeld = true;
  poseHeld_ = !worldRotationDirty_ || childHeld;
  return poseHeld_;
}

void Node::holdPose() const {
  for (const Node* n = this; n && !n->poseHeld_; n = n->parent_) n->poseHeld_ = true;
}

std::uint64_t Node::poseVersion() const {
  holdPose();
  return poseStamp_;
}

void Node::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markPoseDirty(PoseChange::Moved);
}
void Node::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  markPoseDirty(PoseChange::Turned);
}
void Node::setLocalScale(Vec3 s) {
  localScale_ = s;
  markPoseDirty(PoseChange::Moved);
}

const Mat4& Node::localToWorld() const {
  if (worldDirty_) {
    Mat4 local = glm::translate(Mat4{1.0f}, localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4{1.0f}, localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldDirty_ = false;
    holdPose();
  }
  return world_;
}

const Mat4& Node::worldToLocal() const {
  if (inverseWorldDirty_) {
    inverseWorld_ = glm::inverse(localToWorld());
    inverseWorldDirty_ = false;
  }
  return inverseWorld_;
}

Vec3 Node::position() const {
  if (!worldDirty_) return Vec3(world_[3]);
  // A dirty node's position needs no matrix of its own: the last column of translate * rotate *
  // scale is the translation with -0 made +0, whatever the rotation and scale, while the position
  // is finite and the rotation's parts are bounded (its matrix finite). The parent's matrix times
  // that column, summed in the full product's order, is the full product's column to the bit. A
  // piece the physics sync asks only for its place never builds its matrix.
  const auto bounded = [](float v) { return std::abs(v) < 1e18f; };
  const bool finite = std::isfinite(localPosition_.x) && std::isfinite(localPosition_.y) &&
                      std::isfinite(localPosition_.z) && bounded(localRotation_.x) && bounded(localRotation_.y) &&
                      bounded(localRotation_.z) && bounded(localRotation_.w);
  if (!finite) return Vec3(localToWorld()[3]);
  const Vec3 t = localPosition_ + Vec3(0.0f);
  if (!parent_) return t;
  const Mat4& p = parent_->localToWorld();
  return Vec3(p[0] * t.x + p[1] * t.y + p[2] * t.z + p[3] * 1.0f);
}

Quat Node::rotation() const {
  if (worldRotationDirty_) {
    // Multiplied from this node upwards, as always: the parent's kept rotation would round differently.
    Quat q = localRotation_;
    for (const Node* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    worldRotation_ = q;
    worldRotationDirty_ = false;
    holdPose();
  }
  return worldRotation_;
}

Vec3 Node::lossyScale() const {
  Vec3 s = localScale_;
  for (const Node* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Node::setPosition(Vec3 p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Node::setRotation(Quat q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Component& Node::addComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.node_ = this;
  components_.push_back(std::move(component));
  if (scene_) scene_->structureChanged(c);
  if (scene_ && activeInHierarchy()) scene_->awaken(*this);
  return c;
}

}  // namespace host
