#pragma once
// The scene tree: owns every node (scene nodes and template prototypes), runs the component
// lifecycle and the deferred destruction. One scene exists at a time; Scene::current() names it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/component.h"
#include "host/node.h"

namespace host {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene& current();
  static bool exists();

  // A new, active node at the root (or under `parent`, keeping local values).
  Node& createNode(std::string name, Node* parent = nullptr);
  // A prototype: inactive, outside the scene's roots, never updated; copied by instancing.
  Node& createPrototype(std::string name);
  // A copy of a prototype's tree at the root or under `parent`: names, tags, flags, local poses,
  // activity and every component with its designer-set fields, in the prototype's order. No hooks
  // run (call it inside a BuildScope, then awaken the copy).
  Node& copyPrototype(const Node& prototype, Node* parent);

  // Destruction takes effect at the end of the frame's updates (flushDestroyed).
  void destroy(Node& node);
  void destroy(Component& component);
  // Runs the destruction asked for during the frame: hooks, sequences stopped, memory freed.
  void flushDestroyed();
  // Everything at once, e.g. when the engine shuts down (nodes kept for scene loads included).
  void clear();

  const std::vector<Node*>& roots() const { return roots_; }
  // Every node in memory: scene nodes in hierarchy order, then the prototypes.
  std::vector<Node*> allNodes() const;
  Node* findByTag(std::string_view tag) const;
  std::vector<Node*> findAllByTag(std::string_view tag) const;
  Node* findByName(std::string_view name) const;
  // First component of a kind on an active node, in hierarchy order.
  template <class T>
  T* findComponent() const;
  std::size_t nodeCount() const { return nodes_.size(); }

  // --- Lifecycle, called by the frame loop and by instancing ---------------------------------
  // Creation then enable hooks for the active components of a subtree that have not had them.
  void awaken(Node& root);
  // The active, enabled components whose type has its own `hook` (component.h), in hierarchy
  // order. The lists are kept and the tree walked again only after a change to a subtree that
  // holds such components; copy one before running hooks that may change it.
  const std::vector<Component*>& componentsWith(FrameHook hook) const;
  // Every active, enabled component in hierarchy order, collected afresh (the rare hooks: focus,
  // background, quit).
  std::vector<Component*> activeComponents() const;
  // Bumped by every change that can alter the lists of componentsWith(): components with frame
  // hooks added, removed, moved, switched on or off, or their nodes moved or switched.
  std::uint64_t hookListVersion() const { return hookListVersion_; }
  // Bumped by every change to the tree: nodes created, removed or moved, components added or
  // removed, activity and enabled states switched.
  std::uint64_t structureVersion() const { return structureVersion_; }
  // Before-first-frame hook for every active, enabled component that has not had it.
  void runFirstFrameHooks();

  // Called by Node and Component when activity changes.
  void onActivated(Node& node);
  void onDeactivated(Node& node);
  void componentEnabledChanged(Component& c);
  void attachRoot(Node& node);
  void detachRoot(Node& node);
  // The tree moved or switched at `subtree`, or `component` came, went or switched.
  void structureChanged(const Node& subtree);
  void structureChanged(const Component& component) {
    ++structureVersion_;
    if (component.frameHooks()) ++hookListVersion_;
  }

  // While a tree is being built (scene load, instancing) no hooks run; awaken() follows.
  class BuildScope {
   public:
    explicit BuildScope(Scene& s) : scene_(s) { ++scene_.building_; }
    ~BuildScope() { --scene_.building_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };

 private:
  void destroyNow(Node& node);
  void disableSubtree(Node& node);

  std::vector<std::unique_ptr<Node>> nodes_;  // owner of every node; order is irrelevant
  std::vector<Node*> roots_;
  std::vector<Node*> prototypes_;
  std::vector<ObjectId> pendingNodes_;
  std::vector<ObjectId> pendingComponents_;
  std::vector<Component*> scratch_;
  // One list per FrameHook bit, indexed by the bit's position.
  mutable std::array<std::vector<Component*>, 4> hookLists_;
  mutable std::uint64_t hookListsBuilt_ = 0;
  std::uint64_t hookListVersion_ = 1;  // the lists start out stale
  std::uint64_t structureVersion_ = 1;
  int building_ = 0;
};

template <class T>
T* Scene::findComponent() const {
  for (Node* root : roots_)
    if (T* t = root->getComponentInChildren<T>()) return t;
  return nullptr;
}

}  // namespace host
