#pragma once
// WorldLabel: keeps a UI node over a scene node, at the screen point where the main camera sees
// the scene node's world position plus an offset (world units), every frame after the updates.
// When the followed node carries a MotionShowcase, the label's Text shows its caption.
// Scene data: {"type": "WorldLabel", "follow": "Spin", "offset": [0, -0.7, 0]}

#include <string>

#include "host/component.h"
#include "host/math.h"
#include "host/node.h"

namespace game {

class WorldLabel final : public host::Component {
 public:
  std::string_view typeName() const override { return "WorldLabel"; }
  void describeFields(host::FieldVisitor& v) override;
  void onFirstFrame() override;
  void onLateUpdate() override;

 private:
  std::string follow_;  // the followed node's name, looked up once
  host::Vec3 offset_{0, 0, 0};
  host::NodeRef followed_;
};

}  // namespace game
