// The scene contract, as the real `sushi` process meets it: for each kind of node, component, tag or
// template that a game component needs, a copy of the assets with one of them removed, renamed or
// stripped ends with exit code 1 and a message naming the file, the node path (or tag), the component
// that needs it and what it expected; never a crash. Nodes of the scene are bound before the first
// frame, template instances when the game makes them (the run goes on until it does).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "process_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A node in a scene's {"nodes": [...]}: the list that holds it and its place there.
struct Located {
  json* list;
  std::size_t index;
  json& node() const { return (*list)[index]; }
};

// `path` names the node and its ancestors from a root of the scene ("UI/Basis/Money").
Located locate(json& scene, const std::string& path) {
  json* list = &scene["nodes"];
  for (std::size_t begin = 0;;) {
    const std::size_t slash = std::min(path.find('/', begin), path.size());
    const std::string name = path.substr(begin, slash - begin);
    std::size_t i = 0;
    while (i < list->size() && (*list)[i].value("name", "") != name) ++i;
    if (i == list->size()) throw std::runtime_error("the assets have no node " + path);
    if (slash == path.size()) return {list, i};
    list = &(*list)[i]["children"];
    begin = slash + 1;
  }
}

using Damage = std::function<void(json& node, json& list, std::size_t index)>;

Damage removed() {
  return [](json&, json& list, std::size_t index) { list.erase(index); };
}
Damage renamed(std::string name) {
  return [name](json& node, json&, std::size_t) { node["name"] = name; };
}
Damage retagged(std::string tag) {
  return [tag](json& node, json&, std::size_t) { node["tag"] = tag; };
}
// Takes the components of `type` off the node and every node below it.
Damage stripped(std::string type) {
  return [type](json& node, json&, std::size_t) {
    std::function<void(json&)> strip = [&](json& n) {
      if (n.contains("components")) {
        json& components = n["components"];
        for (std::size_t i = components.size(); i-- > 0;)
          if (components[i]["type"] == type) components.erase(i);
      }
      if (n.contains("children"))
        for (json& child : n["children"]) strip(child);
    };
    strip(node);
  };
}

struct ContractCase {
  std::string name;
  std::vector<std::string> files;  // below assets/; the same damage goes to each
  // Scenes: names from a root ("UI/Basis/Money"); templates: below the template's root, empty for the root.
  std::string path;
  Damage damage;
  std::vector<std::string> messages;  // each must appear in the output
  std::vector<std::string> flags = {"--autoplay", "--frames", "1200"};
};

const std::vector<std::string> kMain = {"Scenes/Main.json"};
const std::vector<std::string> kSushi = {"Object/Sushi1.json", "Object/Sushi2.json", "Object/Sushi3.json",
                                         "Object/Sushi4.json", "Object/Sushi5.json", "Object/Sushi6.json"};
const std::string kKeeper = "SceneKeeper on \"UI\" needs ";
const std::string kPlay = "PlayManager on \"UI\" needs ";

std::vector<ContractCase> cases() {
  return {
      // SceneKeeper, at creation.
      {"BackgroundTagMissing", kMain, "BackgroundCanvas/Background", retagged("Untagged"),
       {"assets/Scenes/Main.json: tag \"Background\": " + kKeeper + "an active node with this tag; there is none"}},
      {"BackgroundWithoutImage", kMain, "BackgroundCanvas/Background", stripped("Image"),
       {"assets/Scenes/Main.json: node \"BackgroundCanvas/Background\": " + kKeeper +
        "a node with an Image on it or below it here; it has UiRect"}},
      {"PanelMissing", kMain, "UI/Retry", removed(),
       {"assets/Scenes/Main.json: node \"UI/Retry\": " + kKeeper + "a node here; \"UI\" has no child \"Retry\""}},
      {"LevelTextRenamed", kMain, "UI/Basis/Process/Level", renamed("Lvl"),
       {"assets/Scenes/Main.json: node \"UI/Basis/Process/Level\": " + kKeeper +
        "a node with a Text here; \"UI/Basis/Process\" has no child \"Level\""}},
      {"ButtonNotSelectable", kMain, "UI/Start/AnotherGame", stripped("Button"),
       {"node \"UI/Start/AnotherGame\": " + kKeeper + "a node with a Selectable here; it has UiRect, Image"}},
      {"VibrationPictureMissing", kMain, "UI/Start/Vibration/Off", removed(),
       {"node \"UI/Start/Vibration/Off\": " + kKeeper + "a node here; \"UI/Start/Vibration\" has no child \"Off\""}},
      {"CountGageWithoutImage", kMain, "UI/Retry/Count/Gage", stripped("Image"),
       {"node \"UI/Retry/Count/Gage\": " + kKeeper + "a node with an Image here; it has UiRect"}},
      {"CanvasScalerMissing", kMain, "UI", stripped("CanvasScaler"),
       {"node \"UI\": " + kKeeper + "a node with a CanvasScaler here; it has Canvas, SceneKeeper, PlayManager"}},
      {"PlayManagerMissing", kMain, "UI", stripped("PlayManager"),
       {"node \"UI\": " + kKeeper + "a node with a PlayManager here; it has Canvas, CanvasScaler, SceneKeeper"}},
      // PlayManager, at creation.
      {"PlayerTagMissing", kMain, "Player", retagged("Untagged"),
       {"assets/Scenes/Main.json: tag \"Player\": " + kPlay + "an active node with this tag; there is none"}},
      {"TensionGageMissing", kMain, "UI/Play/Tention/Gage", removed(),
       {"node \"UI/Play/Tention/Gage\": " + kPlay + "a node with an Image here; \"UI/Play/Tention\" has no child \"Gage\""}},
      {"TensionLevelWithoutText", kMain, "UI/Play/Tention/Level", stripped("Text"),
       {"node \"UI/Play/Tention/Level\": " + kPlay + "a node with a Text here; it has UiRect"}},
      // Templates, as PlayManager and SceneKeeper instance them.
      {"StageRootUntagged", {"Stage/Stage1.json"}, "", retagged("Untagged"),
       {"assets/Stage/Stage1.json: node \"Stage1\": " + kPlay + "a node tagged \"Stage\" here; it is tagged \"Untagged\""}},
      {"StageLaneMissing", {"Stage/Stage1.json"}, "BackLane", removed(),
       {"assets/Stage/Stage1.json: node \"Stage1/BackLane\": " + kPlay + "a node here; \"Stage1\" has no child \"BackLane\""}},
      {"SushiUntagged", kSushi, "", retagged("Untagged"),
       {"assets/Object/Sushi", kPlay + "a node tagged \"Sushi\" here; it is tagged \"Untagged\""}},
      {"SushiWithoutRigidbody", kSushi, "", stripped("Rigidbody"),
       {"assets/Object/Sushi", kPlay + "a node with a Rigidbody here; it has BoxCollider"}},
      {"BoardHitEffectWithoutParticles", {"Effect/Flash.json"}, "", stripped("ParticleSystem"),
       {"assets/Effect/Flash.json: node \"Flash\": " + kPlay +
        "a node with a ParticleSystem on it or below it here; it has no components"}},
      {"LaneHitEffectWithoutParticles", {"Effect/Explosion.json"}, "", stripped("ParticleSystem"),
       {"assets/Effect/Explosion.json: node \"Explosion\": " + kPlay + "a node with a ParticleSystem on it or below it"},
       // A press that drops the first piece onto the bare segment of the first stage, at the belt speed the timing is for.
       {"--input", "@SCRIPT@", "--frames", "120", "--set", "MasterData.laneSpeed=5"}},
      {"ClearEffectWithoutParticles", {"Effect/Confetti.json"}, "", stripped("ParticleSystem"),
       {"assets/Effect/Confetti.json: node \"Confetti\": " + kKeeper + "a node with a ParticleSystem on it or below it"}},
      {"MoneyLabelWithoutText", {"Ui/Money.json"}, "", stripped("Text"),
       {"assets/Ui/Money.json: node \"Money\": " + kPlay + "a node with a Text here; it has UiRect, Outline"}},
      {"MoneyLabelWithoutImage", {"Ui/Money.json"}, "Coin", removed(),
       {"assets/Ui/Money.json: node \"Money\": " + kPlay + "a node with an Image on it or below it here; it has UiRect, Text, Outline"}},
  };
}

class SceneContract : public ::testing::TestWithParam<ContractCase> {};

TEST_P(SceneContract, AMissingOrWrongNodeEndsWithExitOneNamingIt) {
  const ContractCase& c = GetParam();
  test::Workspace w;
  for (const std::string& file : c.files) {
    json data = json::parse(test::readText(w.assets / file));
    const bool isTemplate = !data.contains("nodes");
    // A template is one root node: damaged as the only root of a scene.
    json scene = isTemplate ? json{{"nodes", json::array({data})}} : data;
    const std::string root = isTemplate ? data.value("name", "") : "";
    const Located at = locate(scene, isTemplate ? root + (c.path.empty() ? "" : "/" + c.path) : c.path);
    c.damage(at.node(), *at.list, at.index);
    w.write("assets/" + file, (isTemplate ? scene["nodes"][0] : scene).dump(1));
  }
  std::vector<std::string> flags = c.flags;
  for (std::string& flag : flags)
    if (flag == "@SCRIPT@") flag = w.write("input/lane.txt", "2 down 540 900\n3 up\n5 down 540 900\n6 up\n").string();
  std::vector<std::string> args = {"--headless", "--data-dir", w.data.string()};
  args.insert(args.end(), flags.begin(), flags.end());
  const auto output = w.root.path() / "output.txt";
  const test::ProcessEnd end = test::runSushi(args, output, {"SUSHI_ASSETS=" + w.assets.string()});
  const std::string text = test::readText(output);
  ASSERT_TRUE(end.exited) << end.describe() << "\n" << text;
  EXPECT_EQ(end.code, 1) << text;
  for (const std::string& message : c.messages)
    EXPECT_NE(text.find(message), std::string::npos) << "no \"" << message << "\" in:\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneContract, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
