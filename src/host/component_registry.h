#pragma once
// Maps a component's type name in scene data to a factory. Each subsystem registers its types
// once at start (registerPhysicsComponents, registerUiComponents, registerRenderComponents, and
// the game's through game::registerAllComponentTypes).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Component;
template <class T, class... Args>
std::unique_ptr<T> makeComponent(Args&&... args);

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static ComponentRegistry& instance();

  template <class T>
  void add(std::string name) {
    add(std::move(name), [] { return makeComponent<T>(); });
  }
  void add(std::string name, Factory factory);
  // nullptr when the name is unknown.
  std::unique_ptr<Component> create(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    Factory factory;
  };
  std::vector<Entry> entries_;
};

}  // namespace host
