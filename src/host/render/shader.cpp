#include "host/render/shader.h"

#include <map>

#include "host/engine.h"
#include "host/log.h"
#include "host/resources.h"

namespace host {

std::shared_ptr<const Shader> loadShader(const std::string& path) {
  const std::filesystem::path base = Engine::current().resources().root() / path;
  static std::map<std::string, std::shared_ptr<const Shader>> cache;  // by file, so asset roots never mix
  const std::string key = base.string();
  if (auto found = cache.find(key); found != cache.end()) return found->second;

  auto vertex = Resources::readFile(base.string() + ".vert");
  auto fragment = Resources::readFile(base.string() + ".frag");
  if (!vertex || !fragment) {
    Log::error("shader \"" + path + "\": cannot read assets/" + path + (vertex ? ".frag" : ".vert"));
    return nullptr;
  }
  auto shader = std::make_shared<const Shader>(Shader{path, std::move(*vertex), std::move(*fragment)});
  cache.emplace(key, shader);
  return shader;
}

}  // namespace host
