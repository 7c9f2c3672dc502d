#include "host/ui/outline.h"

#include "host/field_visitor.h"

namespace host {

void Outline::describeFields(FieldVisitor& v) {
  v.field("effectColor", effectColor_);
  v.field("effectDistance", effectDistance_);
  v.enumField("copies", copies_, {"Four", "One"});
}

}  // namespace host
