#pragma once
// How a component states its scene dependencies: it resolves the nodes, components and tags it
// needs once, when it is created (or when it makes the template instance it works on), through a
// SceneBinder, and keeps them in Ref fields declared in its header. A missing or wrong node is a
// SceneDataError naming the file the node comes from (the scene's, or the template's for a node of
// an instance), the node path, the component that needs it and what the node must carry; `sushi`
// exits with code 1 instead of following a null pointer later.
//
//   void PlayManager::onCreate() {
//     const host::SceneBinder bind(*this);
//     player_ = &bind.tagged("Player");
//     basis_ = &bind.node(node(), "Basis");
//     moneyText_ = &bind.component<host::Text>(*basis_, "Money");
//   }
//
// Messages read, for instance:
//   assets/Scenes/Main.json: node "UI/Basis/Money": PlayManager on "UI" needs a node with a Text
//   here; "UI/Basis" has no child "Money"

#include <string>
#include <string_view>
#include <typeinfo>

#include "host/node.h"

namespace host {

class Component;

class SceneBinder {
 public:
  // `owner` is the component whose dependencies these are; messages name it.
  explicit SceneBinder(const Component& owner) : owner_(owner) {}

  // The node at the slash-separated `path` below `base` ("Process/Level"; empty: `base` itself).
  Node& node(Node& base, std::string_view path) const;
  // The T on the node at `path` below `base`.
  template <class T>
  T& component(Node& base, std::string_view path = {}) const;
  // The first T on the node at `path` below `base` or on a node below it, inactive ones included.
  template <class T>
  T& componentBelow(Node& base, std::string_view path = {}) const;
  // The first active node tagged `tag` in the scene.
  Node& tagged(std::string_view tag) const;
  // Checks that `node` carries `tag` (a template root the game finds again by its tag).
  void requireTag(const Node& node, std::string_view tag) const;

 private:
  // "a node with a Text", "a node with an Image on it or below it".
  static std::string expectation(const std::type_info& type, bool orBelow);
  Node& resolve(Node& base, std::string_view path, const std::string& expected) const;
  [[noreturn]] void missingComponent(const Node& node, const std::type_info& type, bool orBelow) const;
  // "<owner> on "<its node>" needs <expected>; <found>".
  std::string needs(const std::string& expected, const std::string& found) const;
  // A SceneDataError about the node at `path` of the file that `inFile` was read from.
  [[noreturn]] void fail(const Node& inFile, const std::string& path, const std::string& expected,
                         const std::string& found) const;

  const Component& owner_;
};

template <class T>
T& SceneBinder::component(Node& base, std::string_view path) const {
  Node& found = resolve(base, path, expectation(typeid(T), false));
  if (T* t = found.getComponent<T>()) return *t;
  missingComponent(found, typeid(T), false);
}

template <class T>
T& SceneBinder::componentBelow(Node& base, std::string_view path) const {
  Node& found = resolve(base, path, expectation(typeid(T), true));
  if (T* t = found.getComponentInChildren<T>(/*includeInactive=*/true)) return *t;
  missingComponent(found, typeid(T), true);
}

}  // namespace host
