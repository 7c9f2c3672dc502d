#include "game/input/input_setting.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/physics/physics.h"
#include "host/render/camera.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"

namespace game {
namespace {

const host::Input& pointer() { return host::Engine::current().input(); }

host::Vec3 pointerPosition() { return host::Vec3(pointer().pointerPosition(), 0.0f); }

// Whether the UI selection is `target` (none: no control selected). Without an event system in the
// run nothing is ever selected.
bool selectionIs(const host::Node* target) {
  const host::Node* selected = host::EventSystem::exists() ? host::EventSystem::current().selected().get() : nullptr;
  return selected == target;
}

// The node of the collider that the main camera's ray through the pointer strikes first; none
// without a main camera, without physics, or when the ray strikes nothing.
const host::Node* pointedColliderNode() {
  const host::Camera* camera = host::Camera::main();
  host::Physics* physics = host::Physics::find();
  if (!camera || !physics) return nullptr;
  const host::Ray ray = camera->screenPointToRay(pointer().pointerPosition());
  const auto hit = physics->raycast(ray.origin, ray.direction);
  return hit ? hit->colliderNode.get() : nullptr;
}

float frameDeltaTime() { return host::Engine::current().clock().deltaTime(); }

// The node of a touch effect: "Effect" under the first active node tagged "GameController" (the UI
// root), keeping its world placement, with a plain image of the toolkit's default size that never
// catches a touch. None without such a node.
host::Node* createEffectNode() {
  host::Scene& scene = host::Scene::current();
  host::Node* controller = scene.findByTag("GameController");
  if (!controller) return nullptr;
  host::Node& effect = scene.createNode("Effect");
  effect.setParent(controller, /*keepWorldPose=*/true);
  effect.addComponent<host::Image>().setRaycastTarget(false);
  return &effect;
}

// Speed of the tap effect: it completes in a quarter of a second of game time.
constexpr float kTapEffectRate = 4.0f;
// A soft ring that spreads from the press (written by the asset generator).
constexpr std::string_view kTapEffectSprite = "Image/ripple";

}  // namespace

void InputSetting::describeFields(host::FieldVisitor& v) {
  v.enumField("tapEffectType", tapEffectType, {"None", "Image", "Particle"});
  v.enumField("trailEffectType", trailEffectType, {"None", "Image", "Particle"});
}

void InputSetting::onCreate() { RegisterOrDestroy(); }

void InputSetting::onUpdate() {
  if (!IsRegisteredInstance()) return;  // a newcomer on its way out tracks nothing
  const host::Input& input = pointer();
  if (input.pointerHeld() || input.pointerUp()) {
    waitTime_ = waitTime_ + host::Engine::current().clock().deltaTime();
  } else {
    waitTime_ = 0;
  }
  if (input.pointerDown()) pushPosition_ = pointerPosition();
  if (input.pointerUp()) releasePosition_ = pointerPosition();
  if (input.pointerDown()) {
    ++pressCount_;
    start(TapEffect(tapEffectType));
    start(TrailEffect(trailEffectType));
  }
}

void InputSetting::onLateUpdate() { prePosition_ = pointerPosition(); }

host::Sequence InputSetting::TapEffect(EffectType effectType) {
  if (effectType == EffectType::None) co_return;
  host::Node* created = createEffectNode();
  if (!created) co_return;
  const host::NodeRef effect = created;
  const host::Ref<host::Image> image = created->getComponent<host::Image>();
  image->setSprite(std::string(kTapEffectSprite));
  created->setPosition(pointerPosition());
  // 0 at the press, 1 once the ripple is twice its size and fully transparent; the press frame
  // already shows one frame's progress.
  float time = 0;
  for (;;) {
    time = std::min(time + frameDeltaTime() * kTapEffectRate, 1.0f);
    effect->setLocalScale(host::Vec3(1 + time));
    image->setColor({1, 1, 1, 1 - time});
    co_yield host::nextFrame;
    if (!effect || !image) co_return;  // taken away with its parent
    if (time >= 1) {
      effect->scene()->destroy(*effect);
      co_return;
    }
  }
}

host::Sequence InputSetting::TrailEffect(EffectType effectType) {
  if (effectType == EffectType::None) co_return;
  host::Node* created = createEffectNode();
  if (!created) co_return;
  const host::NodeRef effect = created;
  while (effect) {
    if (!pointer().pointerHeld()) {
      effect->scene()->destroy(*effect);
      co_return;
    }
    effect->setPosition(pointerPosition());
    co_yield host::nextFrame;
  }
}

bool InputSetting::TapInput(const host::Node* target) const { return pointer().pointerDown() && selectionIs(target); }

bool InputSetting::LongTapInput(const host::Node* target) const {
  return pointer().pointerUp() && selectionIs(target) && waitTime_ > kLongTapSeconds;
}

bool InputSetting::DrugInput(const host::Node* target) const { return pointer().pointerHeld() && selectionIs(target); }

bool InputSetting::TouchInput(const host::Node* target) const {
  return target && pointer().pointerDown() && pointedColliderNode() == target;
}

bool InputSetting::GlideInput(const host::Node* target) const {
  const host::Input& input = pointer();
  return target && input.pointerHeld() && !input.pointerDown() &&
         glm::length(pointerPosition() - prePosition_) > kGlidePixelsPerFrame && pointedColliderNode() == target;
}

host::Vec3 InputSetting::FlickInput() const {
  if (!pointer().pointerUp() || waitTime_ == 0) return {0, 0, 0};
  return (releasePosition_ - pushPosition_) / waitTime_;
}

host::Vec3 InputSetting::SwipeInput() const {
  const host::Input& input = pointer();
  if (!input.pointerHeld() || input.pointerDown()) return {0, 0, 0};
  return pointerPosition() - prePosition_;
}

}  // namespace game
