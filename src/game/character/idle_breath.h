#pragma once
// A character's idle life: its node breathes (stretches up and narrows a little, and back) and
// sways about its vertical axis, on the scaled game time, so a paused game holds still.
// Scene data: {"type": "IdleBreath", "period": 2.4, "stretch": 0.025, "sway": 4}.

#include "host/component.h"
#include "host/math.h"

namespace game {

class IdleBreath final : public host::Component {
 public:
  std::string_view typeName() const override { return "IdleBreath"; }
  void describeFields(host::FieldVisitor& v) override;
  void onFirstFrame() override;
  void onUpdate() override;

 private:
  float period_ = 2.4f;    // seconds of one breath
  float stretch_ = 0.025f; // share of the height gained at the top of a breath
  float sway_ = 4;         // degrees either way, at half the breathing rate
  host::Vec3 restScale_{1, 1, 1};
  host::Quat restRotation_{1, 0, 0, 0};
};

}  // namespace game
