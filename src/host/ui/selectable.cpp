#include "host/ui/selectable.h"

#include "host/field_visitor.h"
#include "host/node.h"
#include "host/ui/event_system.h"

namespace host {

void Selectable::describeSelectableFields(FieldVisitor& v) {
  v.field("interactable", interactable_);
  v.field("normalColor", normalColor_);
  v.field("pressedColor", pressedColor_);
  v.field("disabledColor", disabledColor_);
  v.field("pressDepth", pressDepth_);
}

bool Selectable::isPressed() const {
  return EventSystem::exists() && EventSystem::current().pressed() == NodeRef(&node());
}

Color Selectable::tint() const {
  if (!interactable_) return disabledColor_;
  return isPressed() ? pressedColor_ : normalColor_;
}

}  // namespace host
