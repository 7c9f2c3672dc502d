#pragma once
// Components: behaviour attached to a node. The host calls their hooks in the frame order that
// docs/ARCHITECTURE.md writes down; a component never calls its own hooks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/object.h"
#include "host/sequence.h"

namespace host {

class Node;
class FieldVisitor;

// The per-frame hooks the frame loop calls on every active component. A component type that keeps
// the empty default of one is left out of that hook's list, so the many mesh, collider and UI
// components of a scene cost the loop nothing a frame.
enum FrameHook : std::uint8_t {
  kFirstFrameHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kDebugGuiHook = 8,
  kAllFrameHooks = 15,
};

class Component : public Object {
 public:
  ~Component() override;

  Node& node() const { return *node_; }
  // False only between construction and being added to a node.
  bool hasNode() const { return node_ != nullptr; }
  // The registered type name ("Rigidbody", "SceneKeeper"); also the kind shown in log lines.
  virtual std::string_view typeName() const = 0;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on a node that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Designer-set fields, read from scene data and `--set`. Visit every field in a stable order.
  virtual void describeFields(FieldVisitor&) {}

  // --- Sequences ---------------------------------------------------------------------------
  // Starts a sequence owned by this component; its first step runs inside this call.
  SequenceHandle start(Sequence sequence);
  void stop(SequenceHandle handle);
  void stopAll();
  // Calls the operation registered under `name` after `seconds` of scaled game time.
  void invokeLater(std::string_view name, float seconds);
  // Registers an operation that delayed calls and messages can reach by name.
  void exposeOperation(std::string name, std::function<void(std::string_view argument)> operation);
  // Runs the operation with that name; false when this component has none.
  bool callOperation(std::string_view name, std::string_view argument = {});

  // --- Hooks -------------------------------------------------------------------------------
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onFirstFrame() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onFocus(bool /*focused*/) {}
  virtual void onBackground(bool /*paused*/) {}
  virtual void onQuit() {}
  virtual void onDebugGui() {}
  virtual void onDestroy() {}

  // The FrameHook bits of the hooks this component's type has its own version of.
  std::uint8_t frameHooks() const { return frameHooks_; }

 private:
  friend class Node;
  friend class Scene;
  friend class SequenceScheduler;
  template <class T, class... Args>
  friend std::unique_ptr<T> makeComponent(Args&&... args);
  struct NamedOperation {
    std::string name;
    std::function<void(std::string_view)> run;
  };

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool creating_ = false;  // inside onCreate
  bool hadFirstFrame_ = false;
  bool enableHookDone_ = false;  // onEnable ran without a matching onDisable
  bool destroyPending_ = false;
  // Has owned a sequence or a delayed call: only then has the scheduler anything to stop when it goes.
  bool ownedSequences_ = false;
  // Made without its type at hand (a bare make_unique): every hook may be its own.
  std::uint8_t frameHooks_ = kAllFrameHooks;
  std::vector<NamedOperation> operations_;
};

// The FrameHook bits of the hooks T overrides. Taking the address of an inherited member gives a
// pointer to the base's member, so its type names the class that declares the hook.
template <class T>
constexpr std::uint8_t frameHooksOf() {
  using Hook = void (Component::*)();
  std::uint8_t hooks = 0;
  if (!std::is_same_v<decltype(&T::onFirstFrame), Hook>) hooks |= kFirstFrameHook;
  if (!std::is_same_v<decltype(&T::onUpdate), Hook>) hooks |= kUpdateHook;
  if (!std::is_same_v<decltype(&T::onLateUpdate), Hook>) hooks |= kLateUpdateHook;
  if (!std::is_same_v<decltype(&T::onDebugGui), Hook>) hooks |= kDebugGuiHook;
  return hooks;
}

// A new T that knows which frame hooks it has; every factory of components goes through it.
template <class T, class... Args>
std::unique_ptr<T> makeComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->frameHooks_ = frameHooksOf<T>();
  return component;
}

}  // namespace host
