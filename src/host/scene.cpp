#include "host/scene.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <stdexcept>
#include <typeinfo>

#include "host/component.h"
#include "host/component_registry.h"
#include "host/field_copy.h"
#include "host/sequence_scheduler.h"

namespace host {
namespace {
// Per thread, like the engine that owns the scene.
thread_local Scene* g_current = nullptr;
}

Scene::Scene() {
  assert(!g_current && "one scene at a time");
  g_current = this;
}

Scene::~Scene() {
  clear();
  g_current = nullptr;
}

Scene& Scene::current() {
  assert(g_current);
  return *g_current;
}

bool Scene::exists() { return g_current != nullptr; }

Node& Scene::createNode(std::string name, Node* parent) {
  auto owned = std::unique_ptr<Node>(new Node(this, std::move(name)));
  Node& n = *owned;
  n.storeIndex_ = nodes_.size();
  nodes_.push_back(std::move(owned));
  if (parent && parent->prototype_) n.prototype_ = true;
  if (parent) {
    n.parent_ = parent;
    parent->children_.push_back(&n);
  } else {
    roots_.push_back(&n);
  }
  // A new node holds no components yet: no hook list changes until one is added.
  ++structureVersion_;
  return n;
}

Node& Scene::createPrototype(std::string name) {
  auto owned = std::unique_ptr<Node>(new Node(this, std::move(name)));
  Node& n = *owned;
  n.prototype_ = true;
  n.storeIndex_ = nodes_.size();
  nodes_.push_back(std::move(owned));
  prototypes_.push_back(&n);
  return n;
}

Node& Scene::copyPrototype(const Node& prototype, Node* parent) {
  Node& n = createNode(prototype.name_, parent);
  n.tag_ = prototype.tag_;
  n.hideFlags_ = prototype.hideFlags_;
  n.sourceFile_ = prototype.sourceFile_;
  // The prototype's own values, not set through the setters: those normalise the rotation again.
  n.localPosition_ = prototype.localPosition_;
  n.localRotation_ = prototype.localRotation_;
  n.localScale_ = prototype.localScale_;
  n.setActive(prototype.activeSelf_);
  for (const auto& from : prototype.components_) {
    const Component& source = *from;
    std::unique_ptr<Component> to = ComponentRegistry::instance().create(source.typeName());
    const Component* made = to.get();
    if (!made || typeid(*made) != typeid(source))
      throw std::logic_error("component type \"" + std::string(source.typeName()) + "\" is not registered under its name");
    copyFields(*from, *to);
    n.addComponent(std::move(to));
  }
  for (const Node* child : prototype.children_) copyPrototype(*child, &n);
  return n;
}

void Scene::attachRoot(Node& node) {
  roots_.push_back(&node);
  structureChanged(node);
}

void Scene::detachRoot(Node& node) {
  auto it = std::find(roots_.begin(), roots_.end(), &node);
  if (it != roots_.end()) roots_.erase(it);
  structureChanged(node);
}

std::vector<Node*> Scene::allNodes() const {
  std::vector<Node*> out;
  out.reserve(nodes_.size());
  for (Node* r : roots_) r->visit([&](Node& n) { out.push_back(&n); });
  for (Node* p : prototypes_) p->visit([&](Node& n) { out.push_back(&n); });
  return out;
}

Node* Scene::findByTag(std::string_view tag) const {
  Node* found = nullptr;
  for (Node* r : roots_) {
    r->visit([&](Node& n) {
      if (!found && n.tag() == tag) found = &n;
    }, false);
    if (found) break;
  }
  return found;
}

std::vector<Node*> Scene::findAllByTag(std::string_view tag) const {
  std::vector<Node*> out;
  for (Node* r : roots_)
    r->visit([&](Node& n) {
      if (n.tag() == tag) out.push_back(&n);
    }, false);
  return out;
}

Node* Scene::findByName(std::string_view name) const {
  Node* found = nullptr;
  for (Node* r : roots_) {
    r->visit([&](Node& n) {
      if (!found && n.name() == name) found = &n;
    }, false);
    if (found) break;
  }
  return found;
}

void Scene::awaken(Node& root) {
  if (building_ > 0 || !root.activeInHierarchy()) return;
  // Index loops: a hook may add components or children while we walk.
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    Component* c = root.components_[i].get();
    if (!root.activeInHierarchy()) return;
    if (!c->created_) {
      c->created_ = true;
      c->creating_ = true;
      c->onCreate();
      c->creating_ = false;
    }
    // A component that adds another in its creation hook awakens the node again from inside that
    // hook; its own enable hook waits until the creation hook has returned.
    if (c->enabled_ && !c->enableHookDone_ && !c->creating_ && !c->destroyPending_ && root.activeInHierarchy()) {
      c->enableHookDone_ = true;
      c->onEnable();
    }
  }
  for (std::size_t i = 0; i < root.children_.size(); ++i) {
    Node* child = root.children_[i];
    if (child->activeSelf_) awaken(*child);
  }
}

void Scene::onActivated(Node& node) { awaken(node); }

void Scene::disableSubtree(Node& node) {
  for (std::size_t i = 0; i < node.components_.size(); ++i) {
    Component* c = node.components_[i].get();
    if (c->enableHookDone_) {
      c->enableHookDone_ = false;
      c->onDisable();
    }
  }
  for (std::size_t i = 0; i < node.children_.size(); ++i) disableSubtree(*node.children_[i]);
}

void Scene::onDeactivated(Node& node) {
  if (building_ == 0) disableSubtree(node);
}

void Scene::componentEnabledChanged(Component& c) {
  if (building_ > 0 || !c.node_->activeInHierarchy()) return;
  if (c.enabled_) {
    awaken(*c.node_);
  } else if (c.enableHookDone_) {
    c.enableHookDone_ = false;
    c.onDisable();
  }
}

void Scene::structureChanged(const Node& subtree) {
  ++structureVersion_;
  bool hooked = false;
  subtree.visit([&](Node& n) {
    for (const auto& c : n.components_) hooked |= c->frameHooks_ != 0;
  });
  if (hooked) ++hookListVersion_;
}

const std::vector<Component*>& Scene::componentsWith(FrameHook hook) const {
  if (hookListsBuilt_ != hookListVersion_) {
    hookListsBuilt_ = hookListVersion_;
    for (auto& list : hookLists_) list.clear();
    for (Node* r : roots_)
      r->visit([&](Node& n) {
        for (const auto& c : n.components_) {
          if (!c->enabled_ || !c->frameHooks_) continue;
          for (std::size_t bit = 0; bit < hookLists_.size(); ++bit)
            if (c->frameHooks_ & (1u << bit)) hookLists_[bit].push_back(c.get());
        }
      }, false);
  }
  return hookLists_[static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hook)))];
}

std::vector<Component*> Scene::activeComponents() const {
  std::vector<Component*> out;
  for (Node* r : roots_)
    r->visit([&](Node& n) {
      for (const auto& c : n.components_)
        if (c->enabled_) out.push_back(c.get());
    }, false);
  return out;
}

void Scene::runFirstFrameHooks() {
  scratch_ = componentsWith(kFirstFrameHook);
  for (Component* c : scratch_) {
    if (!c->hadFirstFrame_ && c->created_ && c->isActiveAndEnabled()) {
      c->hadFirstFrame_ = true;
      c->onFirstFrame();
    }
  }
}

void Scene::destroy(Node& node) {
  if (node.destroyPending_) return;
  node.destroyPending_ = true;
  pendingNodes_.push_back(node.id());
}

void Scene::destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  pendingComponents_.push_back(component.id());
}

void Scene::flushDestroyed() {
  // Hooks run here may ask for more destruction; it is honoured in the same flush.
  for (std::size_t i = 0; i < pendingComponents_.size(); ++i) {
    auto* c = static_cast<Component*>(Object::find(pendingComponents_[i]));
    if (!c) continue;
    Node& n = *c->node_;
    if (c->enableHookDone_) {
      c->enableHookDone_ = false;
      c->onDisable();
    }
    if (c->created_) c->onDestroy();
    auto it = std::find_if(n.components_.begin(), n.components_.end(), [&](const auto& p) { return p.get() == c; });
    structureChanged(*c);
    if (it != n.components_.end()) n.components_.erase(it);
  }
  pendingComponents_.clear();
  for (std::size_t i = 0; i < pendingNodes_.size(); ++i) {
    if (auto* n = static_cast<Node*>(Object::find(pendingNodes_[i]))) destroyNow(*n);
  }
  pendingNodes_.clear();
}

void Scene::destroyNow(Node& node) {
  structureChanged(node);
  if (node.activeInHierarchy()) disableSubtree(node);
  node.visit([](Node& n) {
    for (const auto& c : n.components_)
      if (c->created_) c->onDestroy();
  });
  if (node.prototype_ && !node.parent_) {
    prototypes_.erase(std::find(prototypes_.begin(), prototypes_.end(), &node));
  } else {
    node.detachFromParent();
  }
  // Children first, so no node outlives its parent's removal half-way.
  std::vector<Node*> doomed;
  node.visit([&](Node& n) { doomed.push_back(&n); });
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
    Node* n = *it;
    n->children_.clear();
    const std::size_t index = n->storeIndex_;
    std::unique_ptr<Node> owned = std::move(nodes_[index]);
    if (index + 1 != nodes_.size()) {
      nodes_[index] = std::move(nodes_.back());
      nodes_[index]->storeIndex_ = index;
    }
    nodes_.pop_back();
    owned.reset();
  }
}

void Scene::clear() {
  while (!roots_.empty()) destroyNow(*roots_.back());
  while (!prototypes_.empty()) destroyNow(*prototypes_.back());
  pendingNodes_.clear();
  pendingComponents_.clear();
}

}  // namespace host
