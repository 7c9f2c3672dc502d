#include "host/scene_binder.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "host/component.h"
#include "host/scene.h"
#include "host/scene_data_error.h"

namespace host {
namespace {

// The root of the file `node` was read from: the nearest node up the chain that names a file, or
// the top of a tree made in code.
const Node& fileRoot(const Node& node) {
  const Node* n = &node;
  while (n->sourceFile().empty() && n->parent()) n = n->parent();
  return *n;
}

std::string fileOf(const Node& node) {
  const std::string& file = fileRoot(node).sourceFile();
  return file.empty() ? "(nodes made in code)" : file;
}

// Names from the file's root down to `node`: "UI/Basis/Money", "Stage1/ForwardLane".
std::string pathOf(const Node& node) {
  const Node& root = fileRoot(node);
  std::string path = node.name();
  for (const Node* n = &node; n != &root; n = n->parent()) path = n->parent()->name() + "/" + path;
  return path;
}

std::string where(const std::string& path) { return "node \"" + path + "\""; }

// The class name without its namespaces: "host::Text" is "Text", as scene data names the type.
std::string kindName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                         std::free);
  const std::string name = status == 0 ? demangled.get() : type.name();
  const auto colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string withArticle(const std::string& noun) {
  const bool vowel = !noun.empty() && std::string_view("AEIOUaeiou").find(noun[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + noun;
}

}  // namespace

std::string SceneBinder::expectation(const std::type_info& type, bool orBelow) {
  return "a node with " + withArticle(kindName(type)) + (orBelow ? " on it or below it" : "");
}

Node& SceneBinder::node(Node& base, std::string_view path) const { return resolve(base, path, "a node"); }

Node& SceneBinder::resolve(Node& base, std::string_view path, const std::string& expected) const {
  Node* at = &base;
  for (std::size_t begin = 0; begin < path.size();) {
    const std::size_t slash = std::min(path.find('/', begin), path.size());
    const std::string_view name = path.substr(begin, slash - begin);
    Node* next = at->child(name);
    if (!next)
      fail(base, pathOf(base) + "/" + std::string(path), expected + " here",
           "\"" + pathOf(*at) + "\" has no child \"" + std::string(name) + "\"");
    at = next;
    begin = slash + 1;
  }
  return *at;
}

void SceneBinder::missingComponent(const Node& node, const std::type_info& type, bool orBelow) const {
  std::string has;
  for (const auto& c : node.components()) has += (has.empty() ? "" : ", ") + std::string(c->typeName());
  fail(node, pathOf(node), expectation(type, orBelow) + " here", "it has " + (has.empty() ? "no components" : has));
}

Node& SceneBinder::tagged(std::string_view tag) const {
  if (Node* found = owner_.node().scene()->findByTag(tag)) return *found;
  throw SceneDataError(fileOf(owner_.node()), "tag \"" + std::string(tag) + "\"",
                       needs("an active node with this tag", "there is none"));
}

void SceneBinder::requireTag(const Node& node, std::string_view tag) const {
  if (node.tag() != tag)
    fail(node, pathOf(node), "a node tagged \"" + std::string(tag) + "\" here", "it is tagged \"" + node.tag() + "\"");
}

std::string SceneBinder::needs(const std::string& expected, const std::string& found) const {
  return std::string(owner_.typeName()) + " on \"" + pathOf(owner_.node()) + "\" needs " + expected + "; " + found;
}

void SceneBinder::fail(const Node& inFile, const std::string& path, const std::string& expected,
                       const std::string& found) const {
  throw SceneDataError(fileOf(inFile), where(path), needs(expected, found));
}

}  // namespace host
