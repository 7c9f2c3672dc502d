#pragma once
// MotionShowcase: plays one idle or entrance motion of the motion library on a child node, so
// that the gallery shows every type at work. Idle motions run for as long as the target is active;
// entrances and exits alternate for ever, with a pause after each. If the showcase's node has a
// child "Label" with a Text, it shows the caption there.
// Scene data: {"type": "MotionShowcase", "motion": "UiActivate", "kind": "Rotate", "target": "Target"}

#include <cstdint>
#include <string>

#include "host/component.h"

namespace game {

class MotionShowcase final : public host::Component {
 public:
  enum class Motion : std::int32_t { ObjectStandby, ObjectActivate, UiStandby, UiActivate };

  std::string_view typeName() const override { return "MotionShowcase"; }
  void describeFields(host::FieldVisitor& v) override;
  void onFirstFrame() override;

  // "UiActivate\nRotate": the operation, then the type, on two lines.
  std::string caption() const;

 private:
  Motion motion_ = Motion::ObjectStandby;
  std::string kind_ = "Spin";      // the type's name in the motion's enumeration
  std::string target_ = "Target";  // path of the animated node below this one
  float pause_ = 0.6f;             // seconds of scaled time after each entrance and exit
};

}  // namespace game
