// Scene data: what loads, and the errors that name the file, the JSON path and the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "host/component.h"
#include "host/component_registry.h"
#include "host/field_visitor.h"
#include "host/scene_data_error.h"
#include "host/scene_loader.h"
#include "test_support.h"

namespace {

class Tuning final : public host::Component {
 public:
  enum class Axis { X, Y, Z };
  std::string_view typeName() const override { return "Tuning"; }
  void describeFields(host::FieldVisitor& v) override {
    v.field("speed", speed);
    v.field("count", count);
    v.field("label", label);
    v.field("offset", offset);
    v.field("tint", tint);
    v.field("codes", codes);
    v.enumField("axis", axis, {"X", "Y", "Z"});
    v.group("Test", [&](host::FieldVisitor& g) { g.field("logWindow", logWindow); });
  }
  float speed = 1;
  std::int32_t count = 0;
  std::string label;
  host::Vec3 offset{0, 0, 0};
  host::Color tint{1, 1, 1, 1};
  std::vector<std::string> codes;
  Axis axis = Axis::Y;
  bool logWindow = false;
};

struct SceneLoading : ::testing::Test {
  SceneLoading() {
    host::ComponentRegistry::instance().add<Tuning>("Tuning");
    restart({});
  }
  void restart(std::vector<host::FieldOverride> overrides) {
    engine.reset();
    host::EngineConfig c = test::HeadlessEngine::config(0.1f, assets.path());
    c.overrides = std::move(overrides);
    engine.emplace(c);
  }
  test::TempDir assets;
  std::optional<host::Engine> engine;
  void scene(const std::string& json) { assets.write("Scenes/Main.json", json); }
  std::string loadError() {
    try {
      engine->loadScene("Main");
    } catch (const host::SceneDataError& e) {
      return e.what();
    }
    return "no error";
  }
};

TEST_F(SceneLoading, BuildsNodesComponentsAndFields) {
  assets.write("Object/Piece.json", R"({"name": "Piece", "tag": "Sushi", "position": [0, 0, 3]})");
  scene(R"({"nodes": [
    {"name": "Root", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Tuning", "speed": 2.5, "count": 4, "label": "hi", "offset": [1, 0, 0],
                     "tint": "#ff000080", "codes": ["#fff"], "axis": "Z", "Test": {"logWindow": true}}],
     "children": [{"name": "Panel", "active": false}, {"template": "Object/Piece", "name": "Held"}]}]})");
  engine->loadScene("Main");
  host::Node* root = engine->scene().findByName("Root");
  ASSERT_NE(root, nullptr);
  auto* t = root->getComponent<Tuning>();
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->speed, 2.5f);
  EXPECT_EQ(t->count, 4);
  EXPECT_EQ(t->label, "hi");
  EXPECT_EQ(t->axis, Tuning::Axis::Z);
  EXPECT_EQ(t->tint, host::Color(1, 0, 0, 128.0f / 255));
  EXPECT_TRUE(t->logWindow);
  EXPECT_EQ(t->codes, std::vector<std::string>{"#fff"});
  EXPECT_FALSE(root->find("Panel")->activeSelf());
  host::Node* held = root->find("Held");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->tag(), "Sushi");
  EXPECT_NEAR(held->localPosition().z, 3, 1e-6);
}

TEST_F(SceneLoading, CommandLineOverridesReachNestedRecords) {
  scene(R"({"nodes": [{"name": "Root", "components": [{"type": "Tuning"}]}]})");
  restart({{"Tuning", "Test.logWindow", "true"}, {"Tuning", "speed", "4"}, {"Tuning", "axis", "X"}});
  engine->loadScene("Main");
  auto* t = engine->scene().findByName("Root")->getComponent<Tuning>();
  EXPECT_TRUE(t->logWindow);
  EXPECT_FLOAT_EQ(t->speed, 4);
  EXPECT_EQ(t->axis, Tuning::Axis::X);
}

struct ErrorCase {
  const char* scene;
  const char* expected;  // the whole message; "@ROOT@" stands for the asset root
};

class SceneErrors : public SceneLoading, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneErrors, NameTheFileThePathAndTheFault) {
  scene(GetParam().scene);
  std::string expected = GetParam().expected;
  if (const auto at = expected.find("@ROOT@"); at != std::string::npos) expected.replace(at, 6, assets.path().string());
  EXPECT_EQ(loadError(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrors,
    ::testing::Values(
        ErrorCase{R"({"nodes": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                  "assets/Scenes/Main.json: /nodes/0/components/0/type: unknown component type \"Nope\""},
        ErrorCase{R"({"nodes": [{"name": "A", "components": [{"type": "Tuning", "sped": 1}]}]})",
                  "assets/Scenes/Main.json: /nodes/0/components/0/sped: unknown field \"sped\""},
        ErrorCase{R"({"nodes": [{"children": [{"components": [{"type": "Tuning", "speed": "fast"}]}]}]})",
                  "assets/Scenes/Main.json: /nodes/0/children/0/components/0/speed: expected a number, found \"fast\""},
        ErrorCase{R"({"nodes": [{"components": [{"type": "Tuning", "axis": "W"}]}]})",
                  "assets/Scenes/Main.json: /nodes/0/components/0/axis: expected one of X Y Z"},
        ErrorCase{R"({"nodes": [{"components": [{"type": "Tuning", "Test": {"logWindw": true}}]}]})",
                  "assets/Scenes/Main.json: /nodes/0/components/0/Test/logWindw: unknown field \"logWindw\""},
        ErrorCase{R"({"nodes": [{"template": "Object/Missing"}]})",
                  "assets/Scenes/Main.json: missing template \"Object/Missing\" (no file @ROOT@/Object/Missing.json)"},
        ErrorCase{R"({"nodes": [{"components": [{"type": "Tuning", "tint": "#12"}]}]})",
                  "assets/Scenes/Main.json: /nodes/0/components/0/tint: expected a colour ([r, g, b, a] or an HTML "
                  "colour text), found \"#12\""},
        ErrorCase{R"({"nodes": [{"position": [1, 2]}]})",
                  "assets/Scenes/Main.json: /nodes/0/position: expected a list of 3 numbers, found [1,2]"},
        ErrorCase{R"({"nodes": [{"nmae": "A"}]})", "assets/Scenes/Main.json: /nodes/0/nmae: unknown node key \"nmae\""},
        ErrorCase{"{\"nodes\": [\n  {\"name\": \"A\",}\n]}",
                  "assets/Scenes/Main.json: line 2, column 16: syntax error while parsing object key - unexpected '}'; "
                  "expected string literal"}));

TEST_F(SceneLoading, MissingSceneAndUnusedOverrideAreErrors) {
  EXPECT_EQ(loadError(), "assets/Scenes/Main.json: missing scene file (no file " +
                             (assets.path() / "Scenes/Main.json").string() + ")");
  scene(R"({"nodes": [{"components": [{"type": "Tuning"}]}]})");
  restart({{"Tuning", "nothing", "1"}});
  EXPECT_EQ(loadError(), "--set: Tuning.nothing: no component of type Tuning with that field in assets/Scenes/Main.json");
}

// Each template places the next one twice: 18 levels are 2^18 nodes, far past the cap, while no
// level is deep. A template that is not a regular file is named with what it is.
TEST_F(SceneLoading, TemplatesThatMultiplyOrAreNoFileAreErrorsNamingTheTemplates) {
  constexpr int kLevels = 18;
  for (int i = 0; i < kLevels; ++i) {
    const std::string next = "Object/T" + std::to_string(i + 1);
    assets.write("Object/T" + std::to_string(i) + ".json",
                 i + 1 == kLevels ? std::string(R"({"name": "Leaf"})")
                                  : R"({"children": [{"template": ")" + next + R"("}, {"template": ")" + next + R"("}]})");
  }
  scene(R"({"nodes": [{"template": "Object/T0"}]})");
  const std::string error = loadError();
  EXPECT_NE(error.find("more than 65536 nodes in one build"), std::string::npos) << error;
  EXPECT_NE(error.find("the templates placed within one another: Object/T0 -> Object/T1 -> Object/T2 -> "),
            std::string::npos)
      << error;

  std::filesystem::create_directories(assets.path() / "Object/Folder.json");
  scene(R"({"nodes": [{"template": "Object/Folder"}]})");
  EXPECT_EQ(loadError(), "assets/Object/Folder.json: template \"Object/Folder\" cannot be read from " +
                             (assets.path() / "Object/Folder.json").string() + ": it is a folder, not a regular file");
}

// Templates that place one another: a cycle is an error naming the chain; the same template placed
// twice on one branch, or on two branches, is not.
struct TemplateCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> templates;  // path, JSON
  const char* scene;
  const char* expected;  // the whole message, or "no error"
};

class TemplateNesting : public SceneLoading, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(TemplateNesting, CyclesAreErrorsNamingTheChain) {
  for (const auto& [path, json] : GetParam().templates) assets.write(std::string(path) + ".json", json);
  scene(GetParam().scene);
  std::string expected = GetParam().expected;
  if (const auto at = expected.find("@ROOT@"); at != std::string::npos) expected.replace(at, 6, assets.path().string());
  EXPECT_EQ(loadError(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateNesting,
    ::testing::Values(
        TemplateCase{"IncludesItself",
                     {{"Object/Loop", R"({"name": "Loop", "children": [{"template": "Object/Loop"}]})"}},
                     R"({"nodes": [{"template": "Object/Loop"}]})",
                     "assets/Object/Loop.json: /children/0/template: template \"Object/Loop\" includes itself: "
                     "Object/Loop -> Object/Loop"},
        TemplateCase{"IncludesItselfThroughOthers",
                     {{"Object/A", R"({"name": "A", "children": [{"name": "Slot", "children": [{"template": "Object/B"}]}]})"},
                      {"Object/B", R"({"template": "Object/C", "name": "B"})"},
                      {"Object/C", R"({"name": "C", "children": [{"template": "Object/A"}]})"}},
                     R"({"nodes": [{"name": "Root", "children": [{"template": "Object/A"}]}]})",
                     "assets/Object/C.json: /children/0/template: template \"Object/A\" includes itself: "
                     "Object/A -> Object/B -> Object/C -> Object/A"},
        TemplateCase{"PlacedTwiceWithoutACycle",
                     {{"Object/Leaf", R"({"name": "Leaf"})"},
                      {"Object/Pair", R"({"name": "Pair", "children": [{"template": "Object/Leaf"}, {"template": "Object/Leaf"}]})"}},
                     R"({"nodes": [{"template": "Object/Pair"}, {"template": "Object/Pair", "children": [{"template": "Object/Pair"}]}]})",
                     "no error"}),
    [](const auto& info) { return std::string(info.param.name); });

// `depth` nodes, each the only child of the one above.
std::string nestedNodes(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST_F(SceneLoading, NodesNestMoreThanTheBoundAreAnErrorWithThePath) {
  scene(R"({"nodes": [)" + nestedNodes(host::SceneLoader::kMaxNodeDepth) + "]}");
  EXPECT_EQ(loadError(), "no error");

  scene(R"({"nodes": [)" + nestedNodes(host::SceneLoader::kMaxNodeDepth + 1) + "]}");
  std::string pointer = "/nodes/0";
  for (int i = 0; i < host::SceneLoader::kMaxNodeDepth; ++i) pointer += "/children/0";
  EXPECT_EQ(loadError(), "assets/Scenes/Main.json: " + pointer + ": nodes nested more than 128 deep");

  // The count goes on through the templates a branch places.
  assets.write("Object/Tower.json", nestedNodes(100));
  std::string branch = nestedNodes(50);
  branch.insert(branch.find(']'), R"({"template": "Object/Tower"})");
  scene(R"({"nodes": [)" + branch + "]}");
  const std::string error = loadError();
  EXPECT_EQ(error.rfind("assets/Object/Tower.json: /children/0/", 0), 0u) << error;
  EXPECT_NE(error.find(": nodes nested more than 128 deep"), std::string::npos) << error;
}

TEST_F(SceneLoading, JsonNestedTensOfThousandsDeepIsAnErrorWithItsPlace) {
  // Without a bound, printing the value for the error below (a position is three numbers) recursed
  // once per level and overflowed the stack.
  const std::string head = "{\"nodes\": [\n  {\"position\": ";
  scene(head + std::string(100000, '[') + std::string(100000, ']') + "}]}");
  // Three levels are open before the list; the 510th bracket of it is one too many.
  EXPECT_EQ(loadError(), "assets/Scenes/Main.json: line 2, column " + std::to_string(head.size() - 12 + 510) +
                             ": arrays and objects nested more than 512 deep");

  // Brackets inside texts are not nesting.
  scene(R"({"nodes": [{"name": ")" + std::string(5000, '[') + R"(\"{"}]})");
  EXPECT_EQ(loadError(), "no error");
}

TEST_F(SceneLoading, BadOverrideValueSaysWhatWasExpected) {
  scene(R"({"nodes": [{"components": [{"type": "Tuning"}]}]})");
  restart({{"Tuning", "count", "many"}});
  EXPECT_EQ(loadError(), "--set: Tuning.count: expected a whole number, found \"many\"");
}

}  // namespace
