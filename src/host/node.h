#pragma once
// A scene node: name, tag, active flag, hide flags, transform, ordered children and components.
// Nodes are owned by the Scene; game code keeps them as NodeRef handles.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/math.h"
#include "host/object.h"

namespace host {

class Component;
class Scene;
class Node;
using NodeRef = Ref<Node>;

// Bit set per node, as designers set it: 1 hidden in listings, 2 hidden in property views,
// 4 not saved while editing, 8 not editable, 16 not saved in builds, 32 never unloaded.
enum HideFlags : int { kHideNone = 0, kHideInHierarchy = 1, kHideInInspector = 2, kDontSaveInEditor = 4,
                       kNotEditable = 8, kDontSaveInBuild = 16, kDontUnloadUnused = 32 };

class Node final : public Object {
 public:
  ~Node() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  int hideFlags() const { return hideFlags_; }
  void setHideFlags(int flags) { hideFlags_ = flags; }

  // Active flag of this node alone, and whether it and all its ancestors are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // A loaded template's prototype: listed with every node, never updated, only copied.
  bool isPrototype() const { return prototype_; }
  // Asked to be destroyed; goes at the end of the frame's updates.
  bool destroyPending() const { return destroyPending_; }
  // Kept when a new scene loads.
  bool survivesSceneLoad() const { return survivesSceneLoad_; }
  void setSurvivesSceneLoad() { survivesSceneLoad_ = true; }
  Scene* scene() const { return scene_; }
  // The scene or template file this node's tree was read from ("assets/Stage/Stage1.json"), for
  // messages about it. Set on the root of each file's tree only; empty below it and in code-made trees.
  const std::string& sourceFile() const { return sourceFile_; }
  void setSourceFile(std::string file) { sourceFile_ = std::move(file); }

  // --- Hierarchy --------------------------------------------------------------------------
  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const { return children_; }
  // Re-parents to `parent` (nullptr: the scene root). With keepWorldPose the node stays where it
  // is in the world; otherwise its local values are kept and its world pose follows the new parent.
  void setParent(Node* parent, bool keepWorldPose = true);
  void moveToLastSibling();
  int siblingIndex() const;
  // Slash-separated path of child names below this node ("Tention/Gage"); nullptr when missing.
  Node* find(std::string_view path) const;
  Node* child(std::string_view name) const;

  // --- Transform ---------------------------------------------------------------------------
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return quatToEuler(rotation()); }
  // Product of the scales up the chain; exact without rotations, approximate with them.
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 degrees) { setRotation(eulerToQuat(degrees)); }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  // Turns the node so that its forward axis points along `direction`, with world up as up.
  void setForward(Vec3 direction) { setRotation(lookRotation(direction, kWorldUp)); }

  const Mat4& localToWorld() const;
  const Mat4& worldToLocal() const;
  Vec3 transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
  Vec3 inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }
  // Grows every time the node's world pose may have changed (its own or an ancestor's change).
  std::uint64_t poseVersion() const;

  // --- Components --------------------------------------------------------------------------
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T, class... Args>
  T& addComponent(Args&&... args);
  Component& addComponent(std::unique_ptr<Component> component);
  template <class T>
  T* getComponent() const;
  // First T on this node or its descendants, skipping inactive nodes (this one included unless includeInactive).
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  // Every T on this node and its descendants in hierarchy order, skipping inactive nodes.
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Depth-first, parent before children, in child order.
  template <class F>
  void visit(F&& f, bool includeInactive = true) const;

 private:
  friend class Scene;
  Node(Scene* scene, std::string name);
  // What a change of local values does below: a new position or scale moves every world matrix
  // but turns nothing, so the kept world rotations stay; a new rotation or parent turns too.
  enum class PoseChange { Moved, Turned };
  // Returns whether this node still holds a kept pose afterwards (a world rotation a move left).
  bool markPoseDirty(PoseChange change);
  // Notes that this node's world pose was computed or its pose version read, on it and every
  // ancestor up to the first that already holds one.
  void holdPose() const;
  void detachFromParent();

  Scene* scene_;
  std::size_t storeIndex_ = 0;  // place in the scene's node store, for O(1) removal
  std::string name_;
  std::string tag_ = "Untagged";
  std::string sourceFile_;
  int hideFlags_ = 0;
  bool activeSelf_ = true;
  bool prototype_ = false;
  bool destroyPending_ = false;
  bool survivesSceneLoad_ = false;

  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  // Kept until the pose changes: each is what its accessor computed from the same local values up
  // the chain, so a kept one equals a fresh one to the bit.
  mutable Mat4 world_{1.0f};
  mutable Mat4 inverseWorld_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool worldDirty_ = true;
  mutable bool inverseWorldDirty_ = true;
  mutable bool worldRotationDirty_ = true;
  // Whether this node or one below it may hold a computed world value or a read pose version
  // since the last marking that dropped it. Held nodes are closed upwards (a held node's parent is held), so a
  // node that holds nothing has a subtree that is all dirty with unread stamps, and marking stops
  // there: a piece's mesh nodes that nobody asks about cost nothing when the piece moves.
  mutable bool poseHeld_ = false;
  std::uint64_t poseStamp_ = 0;
};

}  // namespace host

#include "host/component.h"

namespace host {

template <class T, class... Args>
T& Node::addComponent(Args&&... args) {
  return static_cast<T&>(addComponent(makeComponent<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Node::getComponent() const {
  for (const auto& c : components_) {
    if constexpr (std::is_final_v<T>) {
      // Nothing derives from T, so its exact type decides; much cheaper than a cast that fails.
      const Component& component = *c;
      if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
    } else if (auto* t = dynamic_cast<T*>(c.get())) {
      return t;
    }
  }
  return nullptr;
}

template <class F>
void Node::visit(F&& f, bool includeInactive) const {
  if (!includeInactive && !activeSelf_) return;
  f(const_cast<Node&>(*this));
  for (Node* c : children_) c->visit(f, includeInactive);
}

template <class T>
T* Node::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  T* found = nullptr;
  visit([&](Node& n) {
    if (!found) found = n.getComponent<T>();
  }, includeInactive);
  return found;
}

template <class T>
std::vector<T*> Node::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  visit([&](Node& n) {
    for (const auto& c : n.components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }, includeInactive);
  return out;
}

template <class T>
T* Node::getComponentInParent() const {
  for (const Node* n = this; n; n = n->parent_)
    if (T* t = n->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace host
