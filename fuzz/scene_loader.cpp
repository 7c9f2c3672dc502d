// Scene and template JSON as the engine loads it: text parse, then node trees built through the
// real component registry on a headless engine. Broken data must end in a SceneDataError, never in
// a crash, and whatever was built is torn down again before the next input.
//
// An input may bring templates of its own, {"templates": {"Fuzz/A": {node}, ...}, "nodes": [...]},
// looked up before the asset folder's, so that templates placing one another (and themselves) are
// reached. On the way it checks that the quick syntax check never passes a text the parser
// rejects. fuzz/run raises the input size for this target: nesting deep enough to matter does not
// fit in libFuzzer's default 4 KiB.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/component_types.h"
#include "host/engine.h"
#include "host/json_quick_check.h"
#include "host/log.h"
#include "host/scene_data_error.h"
#include "host/scene_loader.h"

namespace {


host::Engine& engine() {
  static host::Engine* instance = [] {
    host::Log::setEnabled(false);
    game::registerAllComponentTypes();
    host::EngineConfig config;
    config.assetRoot = SUSHI_ASSET_DIR;
    return new host::Engine(config);  // lives for the whole run; the process ends without teardown
  }();
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::Engine& e = engine();
  host::Scene& scene = e.scene();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (host::passesQuickJsonCheck(text, host::kMaxJsonDepth) && !nlohmann::json::accept(text)) __builtin_trap();
  try {
    nlohmann::json parsed = host::parseJsonText(text, "fuzz.json");
    nlohmann::json templates = nlohmann::json::object();
    if (parsed.is_object() && parsed.contains("templates")) {
      templates = std::move(parsed["templates"]);
      parsed.erase("templates");
    }
    host::SceneLoader loader(scene, [&](const std::string& path, const std::string& from) -> const nlohmann::json& {
      if (templates.is_object())
        if (auto own = templates.find(path); own != templates.end()) return *own;
      return e.resources().templateData(path, from);
    });
    host::Scene::BuildScope building(scene);
    // A scene file holds "nodes"; anything else is read as one template node.
    if (parsed.is_object() && parsed.contains("nodes"))
      loader.buildScene(parsed, "fuzz.json");
    else
      loader.build(parsed, "fuzz.json", "", nullptr, false);
  } catch (const host::SceneDataError&) {
  }
  for (host::Node* root : scene.roots()) scene.destroy(*root);
  scene.flushDestroyed();
  return 0;
}
