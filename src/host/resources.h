#pragma once
// Resources by path below the asset root: templates ("Object/Sushi3" is Object/Sushi3.json),
// sprites ("Image/background1" is Image/background1.png) and UTF-8 texts ("Text/keywords" is
// Text/keywords.csv or .txt). Everything loaded stays cached for the run.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

class Node;
class Scene;
class ParsedFileCache;

struct Sprite {
  std::string path;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, rows from the top
};

class Resources {
 public:
  // `parsedFiles`: template files parsed by earlier engines, or none.
  Resources(Scene& scene, std::filesystem::path root, std::shared_ptr<ParsedFileCache> parsedFiles = nullptr);

  const std::filesystem::path& root() const { return root_; }

  // The template's prototype, loaded on first use. Throws SceneDataError when missing, broken, or
  // not a regular file within kMaxSceneFileBytes.
  Node& loadTemplate(const std::string& path);
  // A new copy of the template at the root or under `parent`, with the template's local pose;
  // creation hooks run before this returns.
  Node& instantiate(const std::string& path, Node* parent = nullptr);
  // The parsed data of a template (for nested templates in scene files).
  const nlohmann::json& templateData(const std::string& path, const std::string& requestedFrom = {});
  // Throws what templateData would for a missing, unreadable or broken template, without keeping
  // its parse: for templates checked at the start and maybe never used (a level not reached).
  void checkTemplate(const std::string& path, const std::string& requestedFrom = {});

  // nullptr, with one error line for the run, when the sprite is missing, not a regular file
  // within kMaxSpriteFileBytes, or not a readable PNG.
  std::shared_ptr<const Sprite> loadSprite(const std::string& path);
  // The text of the first of path.csv, path.txt, path.json, path that exists; none, with an error
  // line, when that one is not a regular file within kMaxTextFileBytes.
  std::optional<std::string> loadText(const std::string& path);

 private:
  std::filesystem::path templatePath(const std::string& path) const { return root_ / (path + ".json"); }
  // The template's text; throws SceneDataError, naming `requestedFrom` for a missing file.
  std::string templateText(const std::string& path, const std::string& requestedFrom) const;

  Scene& scene_;
  std::filesystem::path root_;
  std::shared_ptr<ParsedFileCache> parsedFiles_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> templateData_;
  std::map<std::string, Node*> prototypes_;
  std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
};

// The asset root: $SUSHI_ASSETS if set, else assets/ next to the executable's source tree.
std::filesystem::path defaultAssetRoot();

}  // namespace host
