#include "host/resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/log.h"
#include "host/node.h"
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

Resources::Resources(Scene& scene, std::filesystem::path root) : scene_(scene), root_(std::move(root)) {}

std::optional<std::string> Resources::readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const nlohmann::json& Resources::templateData(const std::string& path, const std::string& requestedFrom) {
  if (auto it = templateData_.find(path); it != templateData_.end()) return it->second;
  const std::string file = templateFile(path);
  const auto text = readFile(root_ / (path + ".json"));
  if (!text)
    throw SceneDataError(requestedFrom.empty() ? file : requestedFrom, "",
                         "missing template \"" + path + "\" (no file " + file + ")");
  return templateData_.emplace(path, parseJsonText(*text, file)).first->second;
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
  loadTemplate(path);
  SceneLoader loader(scene_, [this](const std::string& p, const std::string& from) -> const nlohmann::json& {
    return templateData(p, from);
  });
  Node* copy;
  {
    Scene::BuildScope building(scene_);
    copy = &loader.buildTemplate(path, parent, false);
  }
  scene_.awaken(*copy);
  return *copy;
}

std::shared_ptr<const Sprite> Resources::loadSprite(const std::string& path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  const std::filesystem::path file = root_ / (path + ".png");
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::error("sprite \"" + path + "\": cannot read assets/" + path + ".png (" + stbi_failure_reason() + ")");
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->path = path;
  sprite->width = w;
  sprite->height = h;
  sprite->pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  sprites_.emplace(path, sprite);
  return sprite;
}

std::optional<std::string> Resources::loadText(const std::string& path) {
  for (const char* ext : {".csv", ".txt", ".json", ""})
    if (auto text = readFile(root_ / (path + ext))) return text;
  return std::nullopt;
}

}  // namespace host
