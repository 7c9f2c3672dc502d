#include "host/ui/selection_label.h"

#include "host/field_visitor.h"
#include "host/node.h"
#include "host/ui/event_system.h"
#include "host/ui/text.h"

namespace host {

void SelectionLabel::describeFields(FieldVisitor& v) {
  v.field("prefix", prefix_);
  v.field("none", none_);
}

void SelectionLabel::onLateUpdate() {
  Text* text = node().getComponent<Text>();
  if (!text || !EventSystem::exists()) return;
  const Node* selected = EventSystem::current().selected().get();
  // Built in a kept buffer and set only when it differs: a steady selection allocates nothing.
  shown_.assign(prefix_);
  shown_ += selected ? selected->name() : none_;
  if (shown_ != text->text()) text->setText(shown_);
}

}  // namespace host
