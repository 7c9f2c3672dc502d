#include "host/scene_loader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "host/color_parse.h"
#include "host/component.h"
#include "host/component_registry.h"
#include "host/field_visitor.h"
#include "host/json_quick_check.h"
#include "host/scene.h"
#include "host/scene_data_error.h"

namespace host {

using nlohmann::json;

namespace {

std::string escapePointer(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Reads the fields a component lists from a JSON object; any key left unread is an unknown field.
class JsonFieldReader final : public FieldVisitor {
 public:
  JsonFieldReader(const json& object, const std::string& file, std::string pointer)
      : object_(object), file_(file), pointer_(std::move(pointer)) {}

  void finish(std::initializer_list<std::string_view> allowed) {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (read_.count(it.key())) continue;
      bool isAllowed = false;
      for (std::string_view a : allowed) isAllowed |= (a == it.key());
      if (!isAllowed) throw SceneDataError(file_, pointer_ + "/" + escapePointer(it.key()), "unknown field \"" + it.key() + "\"");
    }
  }

  void field(std::string_view name, bool& v) override {
    if (const json* j = take(name)) v = expect(*j, j->is_boolean(), name, "a bool (true or false)").get<bool>();
  }
  void field(std::string_view name, std::int32_t& v) override {
    if (const json* j = take(name)) v = expect(*j, j->is_number_integer(), name, "a whole number").get<std::int32_t>();
  }
  void field(std::string_view name, float& v) override {
    if (const json* j = take(name)) v = expect(*j, j->is_number(), name, "a number").get<float>();
  }
  void field(std::string_view name, std::string& v) override {
    if (const json* j = take(name)) v = expect(*j, j->is_string(), name, "a text").get<std::string>();
  }
  void field(std::string_view name, Vec2& v) override {
    if (const json* j = take(name)) v = vec<2>(*j, name);
  }
  void field(std::string_view name, Vec3& v) override {
    if (const json* j = take(name)) v = vec<3>(*j, name);
  }
  void field(std::string_view name, Color& v) override {
    const json* j = take(name);
    if (!j) return;
    if (j->is_string()) {
      const auto parsed = parseHtmlColor(j->get<std::string>());
      if (!parsed) fail(name, "a colour ([r, g, b, a] or an HTML colour text), found " + j->dump());
      v = *parsed;
      return;
    }
    v = vec<4>(*j, name);
  }
  void field(std::string_view name, std::vector<std::string>& v) override {
    if (const json* j = take(name)) {
      expect(*j, j->is_array(), name, "a list of texts");
      v.clear();
      for (const json& e : *j) v.push_back(expect(e, e.is_string(), name, "a list of texts").get<std::string>());
    }
  }
  void field(std::string_view name, std::vector<float>& v) override {
    if (const json* j = take(name)) {
      expect(*j, j->is_array(), name, "a list of numbers");
      v.clear();
      for (const json& e : *j) v.push_back(expect(e, e.is_number(), name, "a list of numbers").get<float>());
    }
  }
  void enumValue(std::string_view name, std::int32_t& v, std::initializer_list<std::string_view> names) override {
    const json* j = take(name);
    if (!j) return;
    if (j->is_number_integer() && j->get<std::int64_t>() >= 0 && j->get<std::int64_t>() < std::ssize(names)) {
      v = j->get<std::int32_t>();
      return;
    }
    std::string expected = "one of";
    if (j->is_string()) {
      const std::string text = j->get<std::string>();
      std::int32_t i = 0;
      for (std::string_view n : names) {
        if (n == text) {
          v = i;
          return;
        }
        ++i;
      }
    }
    for (std::string_view n : names) expected += std::string(" ") + std::string(n);
    fail(name, expected);
  }
  void invalid(std::string_view name, const std::string& expected) override {
    if (read_.count(std::string(name))) fail(name, expected);
    throw SceneDataError(file_, pointer_, "expected " + expected + " (field \"" + std::string(name) + "\")");
  }
  void group(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override {
    const json* j = take(name);
    if (!j) return;
    expect(*j, j->is_object(), name, "an object");
    JsonFieldReader inner(*j, file_, pointer_ + "/" + escapePointer(name));
    fields(inner);
    inner.finish({});
  }

 private:
  const json* take(std::string_view name) {
    auto it = object_.find(std::string(name));
    if (it == object_.end()) return nullptr;
    read_.insert(std::string(name));
    return &*it;
  }
  [[noreturn]] void fail(std::string_view name, const std::string& expected) const {
    throw SceneDataError(file_, pointer_ + "/" + escapePointer(name), "expected " + expected);
  }
  const json& expect(const json& j, bool ok, std::string_view name, const std::string& expected) const {
    if (!ok) fail(name, expected + ", found " + j.dump());
    return j;
  }
  template <int N>
  glm::vec<N, float> vec(const json& j, std::string_view name) const {
    const std::string expected = "a list of " + std::to_string(N) + " numbers";
    expect(j, j.is_array() && j.size() == N, name, expected);
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) out[i] = expect(j[i], j[i].is_number(), name, expected).template get<float>();
    return out;
  }

  const json& object_;
  const std::string& file_;
  std::string pointer_;
  std::set<std::string> read_;
};

// Finds one dotted field path ("Test.logWindow") and writes a text value into it.
class OverrideWriter final : public FieldVisitor {
 public:
  OverrideWriter(std::string_view path, const std::string& value, std::string label)
      : path_(path), value_(value), label_(std::move(label)) {}
  bool found() const { return found_; }

  void field(std::string_view name, bool& v) override {
    if (!match(name)) return;
    if (value_ == "true" || value_ == "True" || value_ == "1")
      v = true;
    else if (value_ == "false" || value_ == "False" || value_ == "0")
      v = false;
    else
      bad("true or false");
  }
  void field(std::string_view name, std::int32_t& v) override {
    if (match(name) && !parse(v)) bad("a whole number");
  }
  // from_chars reads "nan" and "inf", which no designer field means: a number is finite.
  void field(std::string_view name, float& v) override {
    if (match(name) && (!parse(v) || !std::isfinite(v))) bad("a finite number");
  }
  void field(std::string_view name, std::string& v) override {
    if (match(name)) v = value_;
  }
  void field(std::string_view name, Vec2& v) override { vec(name, v); }
  void field(std::string_view name, Vec3& v) override { vec(name, v); }
  void field(std::string_view name, Color& v) override { vec(name, v); }
  void field(std::string_view name, std::vector<std::string>& v) override {
    if (!match(name)) return;
    v.clear();
    for (std::size_t start = 0; start <= value_.size();) {
      const std::size_t comma = value_.find(',', start);
      v.push_back(value_.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  void field(std::string_view name, std::vector<float>& v) override {
    if (!match(name)) return;
    const json j = json::parse("[" + value_ + "]", nullptr, false);
    if (j.is_discarded()) bad("numbers separated by commas");
    v.clear();
    for (const json& e : j) {
      if (!e.is_number() || !std::isfinite(e.get<float>())) bad("finite numbers separated by commas");
      v.push_back(e.get<float>());
    }
  }
  void enumValue(std::string_view name, std::int32_t& v, std::initializer_list<std::string_view> names) override {
    if (!match(name)) return;
    std::int32_t i = 0;
    for (std::string_view n : names) {
      if (n == value_) {
        v = i;
        return;
      }
      ++i;
    }
    if (!parse(v)) {
      std::string expected = "one of";
      for (std::string_view n : names) expected += " " + std::string(n);
      bad(expected);
    }
  }
  void invalid(std::string_view name, const std::string& expected) override {
    if (name == path_) bad(expected);
  }
  void group(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override {
    if (found_ || path_.size() <= name.size() || path_.substr(0, name.size()) != name || path_[name.size()] != '.')
      return;
    OverrideWriter inner(path_.substr(name.size() + 1), value_, label_);
    fields(inner);
    found_ = inner.found_;
  }

 private:
  bool match(std::string_view name) {
    if (found_ || name != path_) return false;
    found_ = true;
    return true;
  }
  template <class T>
  bool parse(T& out) const {
    T parsed{};
    auto [end, ec] = std::from_chars(value_.data(), value_.data() + value_.size(), parsed);
    if (ec != std::errc{} || end != value_.data() + value_.size()) return false;
    out = parsed;
    return true;
  }
  template <int N>
  void vec(std::string_view name, glm::vec<N, float>& v) {
    if (!match(name)) return;
    const json j = json::parse("[" + value_ + "]", nullptr, false);
    if (j.is_discarded() || j.size() != N) bad(std::to_string(N) + " numbers separated by commas");
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number() || !std::isfinite(j[i].get<float>())) bad(std::to_string(N) + " finite numbers separated by commas");
      v[i] = j[i].get<float>();
    }
  }
  [[noreturn]] void bad(const std::string& expected) const {
    throw FieldOverrideError(label_, "expected " + expected + ", found \"" + value_ + "\"");
  }

  std::string_view path_;
  const std::string& value_;
  std::string label_;  // owned: callers build it as a temporary ("Type.field")
  bool found_ = false;
};

Vec3 vec3At(const json& node, const char* key, Vec3 fallback, const std::string& file, const std::string& pointer) {
  auto it = node.find(key);
  if (it == node.end()) return fallback;
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
    throw SceneDataError(file, pointer + "/" + key, "expected a list of 3 numbers, found " + it->dump());
  return Vec3{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

template <class T>
T valueAt(const json& node, const char* key, T fallback, bool (json::*check)() const noexcept, const char* expected,
          const std::string& file, const std::string& pointer) {
  auto it = node.find(key);
  if (it == node.end()) return fallback;
  if (!((*it).*check)())
    throw SceneDataError(file, pointer + "/" + key, std::string("expected ") + expected + ", found " + it->dump());
  return it->get<T>();
}

// Holds a count up for one scope, also when the scope is left by an exception.
class ScopedIncrement {
 public:
  explicit ScopedIncrement(int& count) : count_(++count) {}
  ~ScopedIncrement() { --count_; }
  ScopedIncrement(const ScopedIncrement&) = delete;
  ScopedIncrement& operator=(const ScopedIncrement&) = delete;

 private:
  int& count_;
};

// "line L, column C" of the character at `offset` (0-based).
std::string lineAndColumn(const std::string& text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the first array or object deeper than kMaxJsonDepth opens. Brackets inside strings do not
// count; text that is not JSON at all is left to the parser's own error.
std::optional<std::size_t> tooDeepAt(const std::string& text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string templateFile(const std::string& path) { return "assets/" + path + ".json"; }

SceneLoader::SceneLoader(Scene& scene, TemplateSource templates, std::vector<FieldOverride>* overrides)
    : scene_(scene), templates_(std::move(templates)), overrides_(overrides) {}

void SceneLoader::readFields(Component& component, const json& object, const std::string& file,
                             const std::string& pointer) {
  JsonFieldReader reader(object, file, pointer);
  component.describeFields(reader);
  reader.finish({"type"});
}

bool SceneLoader::applyOverride(Component& component, const FieldOverride& override) {
  OverrideWriter writer(override.field, override.value, override.type + "." + override.field);
  component.describeFields(writer);
  return writer.found();
}

void SceneLoader::checkOverride(const FieldOverride& override) {
  const std::unique_ptr<Component> component = ComponentRegistry::instance().create(override.type);
  const std::string label = override.type + "." + override.field;
  if (!component) throw FieldOverrideError(label, "no component type " + override.type);
  if (!applyOverride(*component, override))
    throw FieldOverrideError(label, override.type + " has no field " + override.field);
}

Node& SceneLoader::buildTemplate(const std::string& path, Node* parent, bool prototype,
                                 const std::string& requestedFrom) {
  const json& data = templates_(path, requestedFrom);
  templateChain_.push_back(path);
  Node& root = build(data, templateFile(path), "", parent, prototype);
  templateChain_.pop_back();
  root.setSourceFile(templateFile(path));
  return root;
}

Node& SceneLoader::build(const json& data, const std::string& file, const std::string& pointer, Node* parent,
                         bool prototype) {
  const ScopedIncrement depth(nodeDepth_);
  if (nodeDepth_ > kMaxNodeDepth)
    throw SceneDataError(file, pointer, "nodes nested more than " + std::to_string(kMaxNodeDepth) + " deep");
  if (++nodesBuilt_ > kMaxSceneNodes) {
    std::string chain;
    for (const std::string& path : templateChain_) chain += (chain.empty() ? "" : " -> ") + path;
    throw SceneDataError(file, pointer,
                         "more than " + std::to_string(kMaxSceneNodes) + " nodes in one build" +
                             (chain.empty() ? std::string() : "; the templates placed within one another: " + chain));
  }
  if (!data.is_object()) throw SceneDataError(file, pointer, "expected a node object, found " + data.dump());
  static const std::set<std::string> kNodeKeys = {"name", "tag", "active", "hideFlags", "position", "rotation",
                                                  "scale", "components", "children", "template"};
  for (auto it = data.begin(); it != data.end(); ++it)
    if (!kNodeKeys.count(it.key()))
      throw SceneDataError(file, pointer + "/" + escapePointer(it.key()), "unknown node key \"" + it.key() + "\"");

  Node* node;
  if (auto t = data.find("template"); t != data.end()) {
    if (!t->is_string()) throw SceneDataError(file, pointer + "/template", "expected a template path");
    const std::string path = t->get<std::string>();
    if (auto self = std::find(templateChain_.begin(), templateChain_.end(), path); self != templateChain_.end()) {
      std::string chain;
      for (auto it = self; it != templateChain_.end(); ++it) chain += *it + " -> ";
      throw SceneDataError(file, pointer + "/template", "template \"" + path + "\" includes itself: " + chain + path);
    }
    node = &buildTemplate(path, parent, prototype, file);
  } else {
    const std::string name = valueAt<std::string>(data, "name", "Node", &json::is_string, "a text", file, pointer);
    node = prototype && !parent ? &scene_.createPrototype(name) : &scene_.createNode(name, parent);
  }
  Node& n = *node;
  n.setName(valueAt<std::string>(data, "name", n.name(), &json::is_string, "a text", file, pointer));
  n.setTag(valueAt<std::string>(data, "tag", n.tag(), &json::is_string, "a text", file, pointer));
  n.setHideFlags(valueAt<int>(data, "hideFlags", n.hideFlags(), &json::is_number_integer, "a whole number", file, pointer));
  n.setLocalPosition(vec3At(data, "position", n.localPosition(), file, pointer));
  if (data.contains("rotation")) n.setLocalEulerAngles(vec3At(data, "rotation", {}, file, pointer));
  n.setLocalScale(vec3At(data, "scale", n.localScale(), file, pointer));
  n.setActive(valueAt<bool>(data, "active", n.activeSelf(), &json::is_boolean, "a bool", file, pointer));

  if (auto cs = data.find("components"); cs != data.end()) {
    if (!cs->is_array()) throw SceneDataError(file, pointer + "/components", "expected a list of components");
    for (std::size_t i = 0; i < cs->size(); ++i) {
      const json& c = (*cs)[i];
      const std::string cp = pointer + "/components/" + std::to_string(i);
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        throw SceneDataError(file, cp, "expected a component object with a \"type\" text");
      const std::string type = c["type"].get<std::string>();
      std::unique_ptr<Component> component = ComponentRegistry::instance().create(type);
      if (!component) throw SceneDataError(file, cp + "/type", "unknown component type \"" + type + "\"");
      readFields(*component, c, file, cp);
      if (overrides_)
        for (FieldOverride& o : *overrides_)
          if (o.type == type && applyOverride(*component, o)) o.used = true;
      n.addComponent(std::move(component));
    }
  }
  if (auto ch = data.find("children"); ch != data.end()) {
    if (!ch->is_array()) throw SceneDataError(file, pointer + "/children", "expected a list of nodes");
    for (std::size_t i = 0; i < ch->size(); ++i)
      build((*ch)[i], file, pointer + "/children/" + std::to_string(i), &n, prototype);
  }
  return n;
}

std::vector<Node*> SceneLoader::buildScene(const json& scene, const std::string& file) {
  if (!scene.is_object() || !scene.contains("nodes") || !scene["nodes"].is_array())
    throw SceneDataError(file, "", "expected an object with a \"nodes\" list");
  for (auto it = scene.begin(); it != scene.end(); ++it)
    if (it.key() != "nodes") throw SceneDataError(file, "/" + escapePointer(it.key()), "unknown key \"" + it.key() + "\"");
  std::vector<Node*> roots;
  const json& nodes = scene["nodes"];
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    Node& root = build(nodes[i], file, "/nodes/" + std::to_string(i), nullptr, false);
    if (root.sourceFile().empty()) root.setSourceFile(file);  // a placed template keeps its own file
    roots.push_back(&root);
  }
  return roots;
}

namespace {

// A SAX handler that keeps nothing: a syntax check at the parser's own speed, without building the
// document. Its errors reach the caller as the document parser's would.
struct SyntaxOnly {
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    throw e;
  }
};

// Runs `parse` on `text`, turning the parser's errors into SceneDataErrors with the line and column.
template <class Parse>
auto parsingJsonText(const std::string& text, const std::string& file, Parse parse) {
  if (const auto at = tooDeepAt(text))
    throw SceneDataError(file, lineAndColumn(text, *at),
                         "arrays and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep");
  try {
    return parse();
  } catch (const json::parse_error& e) {
    // The byte count points just past the character that broke the syntax.
    std::string what = e.what();
    if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
    throw SceneDataError(file, lineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1), what);
  } catch (const json::out_of_range& e) {
    // A number beyond double's range ("1e999"); the parser gives no position for it.
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    throw SceneDataError(file, "", what);
  }
}

}  // namespace

json parseJsonText(const std::string& text, const std::string& file) {
  return parsingJsonText(text, file, [&] { return json::parse(text); });
}

void checkJsonText(const std::string& text, const std::string& file) {
  if (passesQuickJsonCheck(text, kMaxJsonDepth)) return;
  parsingJsonText(text, file, [&] {
    SyntaxOnly check;
    json::sax_parse(text, &check);
  });
}

}  // namespace host
