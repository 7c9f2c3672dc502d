#pragma once
// Keeps a character's hands on the paddle that the play moves (the node tagged "Player"): the
// character's node keeps its offset from the paddle's grip as that moves (it steps back with the
// pull-back and in again), and its arms ("ArmL", "ArmR": capsules from shoulder to hand) and hands
// ("HandL", "HandR") reach for two points on the paddle's shaft as it swings. The paddle's own
// motion is the play's; this only follows it, in the late update after the frame's motions.
// Scene data, on the character's node: {"type": "PaddleHold", "hold": 1.5, "spread": 0.36}.

#include "host/component.h"
#include "host/math.h"
#include "host/node.h"

namespace game {

class PaddleHold final : public host::Component {
 public:
  std::string_view typeName() const override { return "PaddleHold"; }
  void describeFields(host::FieldVisitor& v) override;
  void onFirstFrame() override;
  void onLateUpdate() override;

  // Where a hand holds: `along` units down the shaft from the grip (the paddle node's origin),
  // on the shaft's centre line, in the paddle's frame.
  static host::Vec3 ShaftPoint(float along) { return {0, kShaftY, along}; }

 private:
  static constexpr float kShaftY = -0.1f;  // the shaft's centre below the paddle node's origin
  struct Arm {
    host::NodeRef arm, hand;
    host::Vec3 shoulder;  // in the character's frame
    float restLength = 1;
  };
  void reach(Arm& arm, float along);

  float hold_ = 1.5f;     // units from the grip to the middle of the two hands
  float spread_ = 0.36f;  // units between the hands along the shaft
  host::NodeRef paddle_;
  host::Vec3 offset_{0};  // the character's position less the paddle's, at rest
  Arm left_, right_;
};

}  // namespace game
