#pragma once
// Components: behaviour attached to a node. The host calls their hooks in the frame order that
// docs/ARCHITECTURE.md writes down; a component never calls its own hooks.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/object.h"
#include "host/sequence.h"

namespace host {

class Node;
class FieldVisitor;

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

 private:
  friend class Node;
  friend class Scene;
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
  std::vector<NamedOperation> operations_;
};

}  // namespace host
