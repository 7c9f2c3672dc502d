#pragma once
// Builds node trees from JSON scene and template data.
//
// A node:  {"name": "Player", "tag": "Player", "active": true, "hideFlags": 0,
//           "position": [3, 1, 0], "rotation": [0, 90, 0] (Euler degrees), "scale": [1, 1, 1],
//           "components": [{"type": "Rigidbody", "mass": 1}], "children": [ ... ]}
// A node may instead name a template: {"template": "Object/Sushi1", "name": ..., "position": ...}
// (the listed keys override the template root's values).
// A scene file: {"nodes": [ ...root nodes... ]}. A template file: one node.
// Unknown component types and fields, values of the wrong type, missing templates, a template that
// includes itself (directly or through others) and nodes nested too deep are SceneDataErrors naming
// the file and the JSON path (and, for a cycle, the chain of templates).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace host {

class Node;
class Scene;
class Component;

// A designer-field override given on the command line: "GameSetting.Test.logWindow=true".
struct FieldOverride {
  std::string type;   // "GameSetting"
  std::string field;  // "Test.logWindow"
  std::string value;  // "true"
  bool used = false;
};

class SceneLoader {
 public:
  // Resolves a template resource path to its parsed data (for nested templates).
  using TemplateSource = std::function<const nlohmann::json&(const std::string& path, const std::string& fromFile)>;

  // Nodes below one another, across the templates they place; deeper is an error, well before the
  // recursive build could exhaust the stack.
  static constexpr int kMaxNodeDepth = 128;
  // Nodes one build makes (a scene load, or one instance of a template). The depth limit bounds no
  // total: templates that each place the next one twice reach millions of nodes in 20 levels. The
  // game's scene has some hundreds; each node costs about a kilobyte.
  static constexpr int kMaxSceneNodes = 65536;

  SceneLoader(Scene& scene, TemplateSource templates, std::vector<FieldOverride>* overrides = nullptr);

  // Builds one node tree (no hooks run; the caller awakens it). `parent` null: at the root.
  Node& build(const nlohmann::json& node, const std::string& file, const std::string& pointer, Node* parent,
              bool prototype);
  // Builds the tree of the template at `path` ("Object/Sushi1"); its root remembers the file.
  // `requestedFrom`: the file that places it, named when the template is missing.
  Node& buildTemplate(const std::string& path, Node* parent, bool prototype, const std::string& requestedFrom = {});
  // Builds every root of a scene file.
  std::vector<Node*> buildScene(const nlohmann::json& scene, const std::string& file);

  // Applies one field override to a component; false when the component has no such field.
  // Throws SceneDataError when the value does not fit the field.
  static bool applyOverride(Component& component, const FieldOverride& override);
  // Applies the override to a fresh component of its type, so that a misspelt type or field and a
  // value the field cannot take (wrong type, NaN, out of range) are FieldOverrideErrors before any
  // run starts. Whether the scene holds such a component is known only once it is loaded.
  static void checkOverride(const FieldOverride& override);
  // Reads a component's fields from a JSON object (the "type" key excepted).
  static void readFields(Component& component, const nlohmann::json& object, const std::string& file,
                         const std::string& pointer);

 private:
  Scene& scene_;
  TemplateSource templates_;
  std::vector<FieldOverride>* overrides_;
  std::vector<std::string> templateChain_;  // the templates being built, outermost first
  int nodeDepth_ = 0;
  int nodesBuilt_ = 0;
};

// The file of a template path as messages name it: "Object/Sushi1" is "assets/Object/Sushi1.json".
std::string templateFile(const std::string& path);

// Arrays and objects nested deeper than this are refused before parsing. The parser keeps its own
// stack, but copying, comparing and printing a value recurse once per level.
inline constexpr int kMaxJsonDepth = 512;

// Parses JSON text; a syntax error or nesting past kMaxJsonDepth becomes a SceneDataError with the
// line and column.
nlohmann::json parseJsonText(const std::string& text, const std::string& file);
// The same checks and errors as parseJsonText, keeping nothing: for files read again when used.
void checkJsonText(const std::string& text, const std::string& file);

}  // namespace host
