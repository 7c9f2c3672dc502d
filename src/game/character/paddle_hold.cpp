#include "game/character/paddle_hold.h"

#include <string>
#include <utility>

#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/scene_binder.h"

namespace game {

void PaddleHold::describeFields(host::FieldVisitor& v) {
  v.field("hold", hold_);
  v.field("spread", spread_);
  if (!(hold_ >= 0)) v.invalid("hold", "a distance along the shaft of 0 or more");
  if (!(spread_ >= 0)) v.invalid("spread", "a distance between the hands of 0 or more");
}

void PaddleHold::onFirstFrame() {
  const host::SceneBinder bind(*this);
  paddle_ = &bind.tagged("Player");
  offset_ = node().position() - paddle_->position();
  for (auto [arm, side] : {std::pair{&left_, "L"}, std::pair{&right_, "R"}}) {
    arm->arm = &bind.node(node(), std::string("Arm") + side);
    arm->hand = &bind.node(node(), std::string("Hand") + side);
    // The capsule runs from the shoulder to the hand, its middle half-way.
    arm->shoulder = 2.0f * arm->arm->localPosition() - arm->hand->localPosition();
    arm->restLength = glm::length(arm->hand->localPosition() - arm->shoulder);
  }
}

void PaddleHold::onLateUpdate() {
  if (!paddle_) return;
  node().setPosition(paddle_->position() + offset_);
  reach(left_, hold_ + spread_ / 2);
  reach(right_, hold_ - spread_ / 2);
}

void PaddleHold::reach(Arm& arm, float along) {
  if (!arm.arm || !arm.hand) return;
  const host::Vec3 hand = node().inverseTransformPoint(paddle_->transformPoint(ShaftPoint(along)));
  const host::Vec3 reachVector = hand - arm.shoulder;
  const float length = glm::length(reachVector);
  if (!(length > 1e-4f)) return;
  arm.hand->setLocalPosition(hand);
  arm.arm->setLocalPosition((arm.shoulder + hand) * 0.5f);
  arm.arm->setLocalRotation(host::Quat(host::Vec3{0, 1, 0}, reachVector / length));  // the shortest turn
  arm.arm->setLocalScale({1, length / arm.restLength, 1});
}

}  // namespace game
