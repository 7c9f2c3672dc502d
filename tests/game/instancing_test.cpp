// Instancing copies a template's prototype instead of reading its JSON again: every shipped
// template, copied, must be the tree a build from its JSON makes, to the bit (poses, fields,
// component order, nested templates).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "game/component_types.h"
#include "host/component.h"
#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/node.h"
#include "host/scene_loader.h"

namespace {

// Floats as their bits: a copy that rounds differently must show.
std::string bits(const float* values, int count) {
  std::ostringstream out;
  for (int i = 0; i < count; ++i) {
    std::uint32_t b;
    std::memcpy(&b, &values[i], sizeof b);
    out << std::hex << b << ' ';
  }
  return out.str();
}

class FieldDump final : public host::FieldVisitor {
 public:
  std::ostringstream out;
  void field(std::string_view n, bool& v) override { out << n << '=' << v << ';'; }
  void field(std::string_view n, std::int32_t& v) override { out << n << '=' << v << ';'; }
  void field(std::string_view n, float& v) override { out << n << '=' << bits(&v, 1) << ';'; }
  void field(std::string_view n, std::string& v) override { out << n << '=' << v << ';'; }
  void field(std::string_view n, host::Vec2& v) override { out << n << '=' << bits(&v.x, 2) << ';'; }
  void field(std::string_view n, host::Vec3& v) override { out << n << '=' << bits(&v.x, 3) << ';'; }
  void field(std::string_view n, host::Color& v) override { out << n << '=' << bits(&v.x, 4) << ';'; }
  void field(std::string_view n, std::vector<std::string>& v) override {
    out << n << '=';
    for (const auto& s : v) out << s << ',';
    out << ';';
  }
  void field(std::string_view n, std::vector<float>& v) override { out << n << '=' << bits(v.data(), static_cast<int>(v.size())) << ';'; }
  void enumValue(std::string_view n, std::int32_t& v, std::initializer_list<std::string_view>) override {
    out << n << '=' << v << ';';
  }
  void group(std::string_view n, const std::function<void(FieldVisitor&)>& fields) override {
    out << n << '{';
    fields(*this);
    out << '}';
  }
};

void dump(const host::Node& n, std::ostringstream& out, int depth = 0) {
  const host::Vec3 p = n.localPosition(), s = n.localScale();
  const host::Quat q = n.localRotation();
  const float r[4] = {q.w, q.x, q.y, q.z};
  out << std::string(depth, ' ') << n.name() << " tag=" << n.tag() << " flags=" << n.hideFlags()
      << " active=" << n.activeSelf() << " file=" << n.sourceFile() << " p=" << bits(&p.x, 3) << " r=" << bits(r, 4)
      << " s=" << bits(&s.x, 3) << '\n';
  for (const auto& c : n.components()) {
    FieldDump fields;
    c->describeFields(fields);
    out << std::string(depth, ' ') << "  [" << c->typeName() << " enabled=" << c->enabled() << "] " << fields.out.str()
        << '\n';
  }
  for (const host::Node* child : n.children()) dump(*child, out, depth + 1);
}

std::string dump(const host::Node& n) {
  std::ostringstream out;
  dump(n, out);
  return out.str();
}

TEST(Instancing, ACopiedPrototypeIsTheTreeItsJsonBuilds) {
  game::registerAllComponentTypes();
  host::Engine engine(host::EngineConfig{});
  const std::filesystem::path root = engine.config().assetRoot;
  int templates = 0;
  for (const char* folder : {"Object", "Effect", "Ui", "Stage", "Gallery"}) {
    if (!std::filesystem::is_directory(root / folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      const std::string path = std::string(folder) + "/" + entry.path().stem().string();
      SCOPED_TRACE(path);
      host::Scene& scene = engine.scene();
      host::SceneLoader loader(scene, [&](const std::string& p, const std::string& from) -> const nlohmann::json& {
        return engine.resources().templateData(p, from);
      });
      const host::Scene::BuildScope building(scene);
      const host::Node& built = loader.buildTemplate(path, nullptr, false);
      const host::Node& copied = scene.copyPrototype(engine.resources().loadTemplate(path), nullptr);
      EXPECT_EQ(dump(copied), dump(built));
      ++templates;
    }
  }
  EXPECT_GT(templates, 10);
}

}  // namespace
