#include "host/field_copy.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "host/component.h"
#include "host/field_visitor.h"

namespace host {
namespace {

// Color is a Vec4: its own alternative, so the variant holds nine kinds.
using FieldValue = std::variant<bool, std::int32_t, float, std::string, Vec2, Vec3, Color, std::vector<std::string>,
                                std::vector<float>>;

// Takes the value of every field in listing order.
class FieldRecorder final : public FieldVisitor {
 public:
  std::vector<FieldValue> values;

  void field(std::string_view, bool& v) override { values.emplace_back(v); }
  void field(std::string_view, std::int32_t& v) override { values.emplace_back(v); }
  void field(std::string_view, float& v) override { values.emplace_back(v); }
  void field(std::string_view, std::string& v) override { values.emplace_back(v); }
  void field(std::string_view, Vec2& v) override { values.emplace_back(v); }
  void field(std::string_view, Vec3& v) override { values.emplace_back(v); }
  void field(std::string_view, Color& v) override { values.emplace_back(v); }
  void field(std::string_view, std::vector<std::string>& v) override { values.emplace_back(v); }
  void field(std::string_view, std::vector<float>& v) override { values.emplace_back(v); }
  void enumValue(std::string_view, std::int32_t& v, std::initializer_list<std::string_view>) override {
    values.emplace_back(v);
  }
  void group(std::string_view, const std::function<void(FieldVisitor&)>& fields) override { fields(*this); }
};

// Writes recorded values back in the same order.
class FieldReplayer final : public FieldVisitor {
 public:
  explicit FieldReplayer(std::vector<FieldValue>& values) : values_(values) {}
  bool finished() const { return next_ == values_.size(); }

  void field(std::string_view name, bool& v) override { take(name, v); }
  void field(std::string_view name, std::int32_t& v) override { take(name, v); }
  void field(std::string_view name, float& v) override { take(name, v); }
  void field(std::string_view name, std::string& v) override { take(name, v); }
  void field(std::string_view name, Vec2& v) override { take(name, v); }
  void field(std::string_view name, Vec3& v) override { take(name, v); }
  void field(std::string_view name, Color& v) override { take(name, v); }
  void field(std::string_view name, std::vector<std::string>& v) override { take(name, v); }
  void field(std::string_view name, std::vector<float>& v) override { take(name, v); }
  void enumValue(std::string_view name, std::int32_t& v, std::initializer_list<std::string_view>) override {
    take(name, v);
  }
  void group(std::string_view, const std::function<void(FieldVisitor&)>& fields) override { fields(*this); }

 private:
  template <class T>
  void take(std::string_view name, T& v) {
    if (next_ == values_.size() || !std::holds_alternative<T>(values_[next_]))
      throw std::logic_error("field \"" + std::string(name) + "\" is not where the first listing had it");
    v = std::move(std::get<T>(values_[next_++]));
  }

  std::vector<FieldValue>& values_;
  std::size_t next_ = 0;
};

}  // namespace

void copyFields(Component& from, Component& to) {
  FieldRecorder recorder;
  from.describeFields(recorder);
  FieldReplayer replayer(recorder.values);
  to.describeFields(replayer);
  if (!replayer.finished())
    throw std::logic_error(std::string(to.typeName()) + " lists fewer fields than its prototype");
}

}  // namespace host
