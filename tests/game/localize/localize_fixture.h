#pragma once
// A headless run of a scene written as JSON into a fresh asset folder, with the localization and
// UI component types registered, a keyword table at "Text/keywords" when one is given, and the
// system language the game should see.

#include <string>

#include "game/localize/localize_components.h"
#include "host/engine.h"
#include "host/node.h"
#include "host/ui/text.h"
#include "host/ui/ui_setup.h"
#include "test_support.h"

namespace localize_test {

struct SceneRun {
  SceneRun(const std::string& sceneNodes, const std::string& keywords, const std::string& systemLanguage = "English")
      : engine(config(assets, systemLanguage)) {
    host::registerUiComponents();
    game::registerLocalizeComponents();
    if (!keywords.empty()) assets.write("Text/keywords.csv", keywords);
    assets.write("Scenes/Test.json", R"({"nodes": [)" + sceneNodes + "]}");
    engine.loadScene("Test");
  }
  static host::EngineConfig config(const test::TempDir& assets, const std::string& systemLanguage) {
    host::EngineConfig c;
    c.assetRoot = assets.path();
    c.systemLanguage = systemLanguage;
    return c;
  }

  // The UI text of the scene node of that name.
  const std::string& text(const std::string& nodeName) {
    return engine.scene().findByName(nodeName)->getComponent<host::Text>()->text();
  }

  test::TempDir assets;
  host::Engine engine;
};

// A scene node with a UI text that shows `shown` until a converter keyed `key` changes it.
inline std::string convertedLabel(const std::string& name, const std::string& key, const std::string& shown = "scene text") {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Text", "text": ")" + shown +
         R"("}, {"type": "TextConverter", "key": ")" + key + R"("}]})";
}

// The LocalizeSetting node, with extra fields such as R"("localizeType": "Manual").
inline std::string settingNode(const std::string& fields, bool withTable = true) {
  std::string components = R"({"type": "LocalizeSetting")";
  if (withTable) components += R"(, "keywordTextAsset": "Text/keywords")";
  if (!fields.empty()) components += ", " + fields;
  return R"({"name": "Localize", "components": [)" + components + "}]}";
}

}  // namespace localize_test
