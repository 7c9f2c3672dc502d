#include "host/resources.h"

#include <cstdlib>

#include "host/log.h"
#include "host/node.h"
#include "host/parsed_file_cache.h"
#include "host/regular_file.h"
#include "host/scene.h"
#include "host/scene_data_error.h"
#include "host/scene_loader.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace host {

std::filesystem::path defaultAssetRoot() {
  if (const char* env = std::getenv("SUSHI_ASSETS"); env && *env) return env;
  return SUSHI_ASSET_DIR;
}

Resources::Resources(Scene& scene, std::filesystem::path root, std::shared_ptr<ParsedFileCache> parsedFiles)
    : scene_(scene), root_(std::move(root)), parsedFiles_(std::move(parsedFiles)) {}

std::string Resources::templateText(const std::string& path, const std::string& requestedFrom) const {
  const std::filesystem::path real = templatePath(path);
  try {
    return readRegularFile(real, kMaxSceneFileBytes);
  } catch (const FileReadError& e) {
    if (e.kind() == FileReadError::Kind::Missing)
      throw SceneDataError(requestedFrom.empty() ? templateFile(path) : requestedFrom, "",
                           "missing template \"" + path + "\" (no file " + real.string() + ")");
    throw SceneDataError(templateFile(path), "",
                         "template \"" + path + "\" cannot be read from " + real.string() + ": " + e.what());
  }
}

const nlohmann::json& Resources::templateData(const std::string& path, const std::string& requestedFrom) {
  if (auto it = templateData_.find(path); it != templateData_.end()) return *it->second;
  const auto load = [&] { return parseJsonText(templateText(path, requestedFrom), templateFile(path)); };
  std::shared_ptr<const nlohmann::json> data = parsedFiles_ ? parsedFiles_->get(templatePath(path), load)
                                                            : std::make_shared<const nlohmann::json>(load());
  return *templateData_.emplace(path, std::move(data)).first->second;
}

void Resources::checkTemplate(const std::string& path, const std::string& requestedFrom) {
  // An engine that shares parsed files with later ones (a balance worker's) keeps the parse for them.
  if (parsedFiles_ || templateData_.contains(path))
    templateData(path, requestedFrom);
  else
    checkJsonText(templateText(path, requestedFrom), templateFile(path));
}

Node& Resources::loadTemplate(const std::string& path) {
  if (auto it = prototypes_.find(path); it != prototypes_.end()) return *it->second;
  SceneLoader loader(scene_, [this](const std::string& p, const std::string& from) -> const nlohmann::json& {
    return templateData(p, from);
  });
  Scene::BuildScope building(scene_);
  Node& prototype = loader.buildTemplate(path, nullptr, true);
  prototypes_.emplace(path, &prototype);
  return prototype;
}

Node& Resources::instantiate(const std::string& path, Node* parent) {
  const Node& prototype = loadTemplate(path);
  Node* copy;
  {
    Scene::BuildScope building(scene_);
    copy = &scene_.copyPrototype(prototype, parent);
  }
  scene_.awaken(*copy);
  return *copy;
}

std::shared_ptr<const Sprite> Resources::loadSprite(const std::string& path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  // A sprite that fails stays failed for the run (cached as none): one error line, not one per use.
  std::shared_ptr<const Sprite>& cached = sprites_[path];
  const std::filesystem::path file = root_ / (path + ".png");
  std::string bytes;
  try {
    bytes = readRegularFile(file, kMaxSpriteFileBytes);
  } catch (const FileReadError& e) {
    Log::error("sprite \"" + path + "\": cannot read " + file.string() + " (" + e.what() + ")");
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &w, &h, &channels, 4);
  if (!data) {
    Log::error("sprite \"" + path + "\": " + file.string() + " is not a readable PNG (" + stbi_failure_reason() + ")");
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->path = path;
  sprite->width = w;
  sprite->height = h;
  sprite->pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  cached = sprite;
  return sprite;
}

std::optional<std::string> Resources::loadText(const std::string& path) {
  for (const char* ext : {".csv", ".txt", ".json", ""}) {
    const std::filesystem::path file = root_ / (path + ext);
    try {
      return readRegularFile(file, kMaxTextFileBytes);
    } catch (const FileReadError& e) {
      if (e.kind() == FileReadError::Kind::Missing) continue;
      Log::error("text \"" + path + "\": cannot read " + file.string() + " (" + e.what() + ")");
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace host
