#pragma once
// Shows the event system's selection in the Text on its node: `prefix` followed by the selected
// node's name, or by `none` when nothing is selected. A developer aid for UI scenes: it makes
// clicks visible in screenshots and windowed runs.

#include <string>

#include "host/component.h"

namespace host {

class SelectionLabel final : public Component {
 public:
  std::string_view typeName() const override { return "SelectionLabel"; }
  void describeFields(FieldVisitor& v) override;
  void onLateUpdate() override;

 private:
  std::string prefix_ = "Selected: ";
  std::string none_ = "none";
  std::string shown_;
};

}  // namespace host
