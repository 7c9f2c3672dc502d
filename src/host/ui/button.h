#pragma once
// A push button: a selectable control and nothing more. The game asks the event system which
// node a press selected; the button itself only shows its pressed tint while held.

#include "host/ui/selectable.h"

namespace host {

class Button final : public Selectable {
 public:
  std::string_view typeName() const override { return "Button"; }
  void describeFields(FieldVisitor& v) override { describeSelectableFields(v); }
};

}  // namespace host
