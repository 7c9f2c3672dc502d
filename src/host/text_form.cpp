#include "host/text_form.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "host/component.h"
#include "host/node.h"

namespace host {

std::string toText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  // Shortest round-trip form, in plain notation where it is short enough.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  std::string s(buf, end);
  if (s.find('e') != std::string::npos) {
    auto [end2, ec2] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general);
    (void)ec2;
    s.assign(buf, end2);
  }
  return s;
}

std::string toText(bool value) { return value ? "True" : "False"; }

namespace {
std::string fixed(float v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  std::string s(buf);
  // -0.0 reads as 0.0
  if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}
}  // namespace

std::string toText(Vec2 v) { return "(" + fixed(v.x, 1) + ", " + fixed(v.y, 1) + ")"; }

std::string toText(Vec3 v) { return "(" + fixed(v.x, 1) + ", " + fixed(v.y, 1) + ", " + fixed(v.z, 1) + ")"; }

std::string colorText(Color c) {
  return "RGBA(" + fixed(c.r, 3) + ", " + fixed(c.g, 3) + ", " + fixed(c.b, 3) + ", " + fixed(c.a, 3) + ")";
}

std::string toText(const Node* node) { return node ? node->name() + " (Node)" : "null"; }

std::string toText(const Component* component) {
  if (!component) return "null";
  return component->node().name() + " (" + std::string(component->typeName()) + ")";
}

std::string enumText(std::int32_t value, std::initializer_list<std::string_view> names) {
  if (value >= 0 && static_cast<std::size_t>(value) < names.size()) return std::string(*(names.begin() + value));
  return std::to_string(value);
}

std::string arrayText(std::string_view elementType) { return std::string(elementType) + "[]"; }

}  // namespace host
