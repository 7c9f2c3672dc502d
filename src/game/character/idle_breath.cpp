#include "game/character/idle_breath.h"

#include <cmath>
#include <numbers>

#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/node.h"

namespace game {

void IdleBreath::describeFields(host::FieldVisitor& v) {
  v.field("period", period_);
  v.field("stretch", stretch_);
  v.field("sway", sway_);
  if (!(period_ > 0)) v.invalid("period", "a breath longer than 0 seconds");
}

void IdleBreath::onFirstFrame() {
  restScale_ = node().localScale();
  restRotation_ = node().localRotation();
}

void IdleBreath::onUpdate() {
  const float phase = 2 * std::numbers::pi_v<float> * host::Engine::current().clock().time() / period_;
  const float breath = stretch_ * 0.5f * (1 - std::cos(phase));
  // Volume is roughly kept: what the body gains in height it loses in width and depth.
  node().setLocalScale(restScale_ * host::Vec3{1 - breath * 0.5f, 1 + breath, 1 - breath * 0.5f});
  node().setLocalRotation(restRotation_ * glm::angleAxis(glm::radians(sway_ * std::sin(phase * 0.5f)), host::Vec3{0, 1, 0}));
}

}  // namespace game
