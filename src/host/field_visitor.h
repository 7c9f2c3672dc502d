#pragma once
// Designer-set fields. A component lists its fields by calling the visitor once per field, in a
// stable order; the scene loader, `--set` overrides and the keyword export all walk them this way.
//
//   void describeFields(host::FieldVisitor& v) override {
//     v.field("mass", mass_);
//     v.enumField("axis", axis_, {"X", "Y", "Z"});
//     v.group("Test", [&](host::FieldVisitor& g) { g.field("logWindow", test.logWindow); });
//   }

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

#include "host/math.h"

namespace host {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void field(std::string_view name, bool& value) = 0;
  virtual void field(std::string_view name, std::int32_t& value) = 0;
  virtual void field(std::string_view name, float& value) = 0;
  virtual void field(std::string_view name, std::string& value) = 0;
  virtual void field(std::string_view name, Vec2& value) = 0;
  virtual void field(std::string_view name, Vec3& value) = 0;
  // Colours as [r, g, b, a] or an HTML colour text.
  virtual void field(std::string_view name, Color& value) = 0;
  virtual void field(std::string_view name, std::vector<std::string>& value) = 0;
  virtual void field(std::string_view name, std::vector<float>& value) = 0;
  // Enumerations are written by value name; `names` lists them in value order from 0.
  virtual void enumValue(std::string_view name, std::int32_t& value, std::initializer_list<std::string_view> names) = 0;
  // A nested record ("Test.logWindow").
  virtual void group(std::string_view name, const std::function<void(FieldVisitor&)>& fields) = 0;

  // A value of the field's type that the component cannot use (a negative size, a radius larger
  // than its box). Readers of designer data report it as an error at that field; visitors that
  // only list or copy fields ignore it.
  virtual void invalid(std::string_view /*name*/, const std::string& /*expected*/) {}

  template <class E>
    requires std::is_enum_v<E>
  void enumField(std::string_view name, E& value, std::initializer_list<std::string_view> names) {
    auto raw = static_cast<std::int32_t>(value);
    enumValue(name, raw, names);
    value = static_cast<E>(raw);
  }
};

}  // namespace host
