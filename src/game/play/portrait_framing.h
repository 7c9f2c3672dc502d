#pragma once
// Keeps the play framed the same across portrait screens: on a screen narrower than the reference
// aspect (9:16), the main camera's vertical field of view widens so that its horizontal view stays
// the reference one; taller phones (up to 9:21 and beyond) see more conveyor above and below the
// play instead of losing its sides. Wider screens keep the designed field of view.
// Scene data, on the camera's node: {"type": "PortraitFraming", "referenceAspect": 0.5625}.

#include "host/component.h"

namespace game {

class PortraitFraming final : public host::Component {
 public:
  std::string_view typeName() const override { return "PortraitFraming"; }
  void describeFields(host::FieldVisitor& v) override;
  void onFirstFrame() override;
  void onLateUpdate() override;

  // The vertical field of view, in degrees, that shows what `designed` shows at `referenceAspect`
  // across the width of a screen of `aspect` (width / height).
  static float fieldOfViewFor(float designed, float referenceAspect, float aspect);

 private:
  float referenceAspect_ = 9.0f / 16.0f;
  float designedFieldOfView_ = 60;  // the camera's own, read once
  unsigned screenVersion_ = 0;
};

}  // namespace game
