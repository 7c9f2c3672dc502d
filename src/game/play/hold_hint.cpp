#include "game/play/hold_hint.h"

#include <algorithm>
#include <cmath>

#include "game/play/play_manager.h"
#include "host/engine.h"
#include "host/render/camera.h"
#include "host/scene_binder.h"

namespace game {
namespace {

// Reference-resolution units the hand stands off the belt between presses (up and to the right).
constexpr host::Vec3 kLiftedOffset{40, 50, 0};

float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void HoldHint::onCreate() {
  const host::SceneBinder bind(*this);
  hand_ = &bind.component<host::Image>(node(), "Hand").node();
  press_ = &bind.component<host::Image>(node(), "Press").node();
  for (host::Image* image : node().getComponentsInChildren<host::Image>(true)) {
    images_.emplace_back(image);
    imageAlphas_.push_back(image->color().a);
  }
  for (host::Text* text : node().getComponentsInChildren<host::Text>(true)) {
    texts_.emplace_back(text);
    textAlphas_.push_back(text->color().a);
  }
}

void HoldHint::Show(bool show) {
  time_ = 0;
  fadeLeft_ = -1;
  SetAlpha(1);
  Pose(0);
  node().setActive(show);
}

void HoldHint::Dismiss() {
  if (node().activeSelf() && fadeLeft_ < 0) fadeLeft_ = kFadeSeconds;
}

void HoldHint::onUpdate() {
  // Over the drop point wherever the camera frames it (a taller or wider screen, a shake).
  if (const host::Camera* camera = host::Camera::main())
    if (const auto at = camera->worldToScreenPoint(PlayManager::kDropPoint)) node().setPosition({at->x, at->y, 0});
  const float dt = host::Engine::current().clock().deltaTime();
  time_ += dt;
  Pose(std::fmod(time_, kPressSeconds + kHoldSeconds + kLiftSeconds + kPauseSeconds));
  if (fadeLeft_ < 0) return;
  fadeLeft_ -= dt;
  SetAlpha(std::max(fadeLeft_, 0.0f) / kFadeSeconds);
  if (fadeLeft_ <= 0) {
    node().setActive(false);
    fadeLeft_ = -1;
  }
}

void HoldHint::Pose(float t) {
  // 0 lifted, 1 on the belt.
  float down = 0;
  if (t < kPressSeconds)
    down = smooth(t / kPressSeconds);
  else if (t < kPressSeconds + kHoldSeconds)
    down = 1;
  else
    down = 1 - smooth((t - kPressSeconds - kHoldSeconds) / kLiftSeconds);
  const float handScale = 1.08f - 0.08f * down;
  hand_->setLocalPosition(kLiftedOffset * (1 - down));
  hand_->setLocalScale(host::Vec3(handScale, handScale, 1));
  // While the finger is down the ring spreads from it, once per hold, and thins out.
  const float held = std::clamp((t - kPressSeconds) / kHoldSeconds, 0.0f, 1.0f);
  const float ring = down >= 1 ? 0.6f + 0.8f * held : 0.6f * down;
  press_->setLocalScale(host::Vec3(ring, ring, 1));
  press_->setActive(down > 0);
}

void HoldHint::SetAlpha(float factor) {
  for (std::size_t i = 0; i < images_.size(); ++i)
    if (host::Image* image = images_[i].get()) {
      host::Color c = image->color();
      c.a = imageAlphas_[i] * factor;
      image->setColor(c);
    }
  for (std::size_t i = 0; i < texts_.size(); ++i)
    if (host::Text* text = texts_[i].get()) {
      host::Color c = text->color();
      c.a = textAlphas_[i] * factor;
      text->setColor(c);
    }
}

}  // namespace game
