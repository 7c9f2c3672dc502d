#include "game/gallery/world_label.h"

#include "game/gallery/motion_showcase.h"
#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/render/camera.h"
#include "host/ui/text.h"

namespace game {

void WorldLabel::describeFields(host::FieldVisitor& v) {
  v.field("follow", follow_);
  v.field("offset", offset_);
}

void WorldLabel::onFirstFrame() {
  followed_ = node().scene()->findByName(follow_);
  if (!followed_) return;
  const auto* showcase = followed_->getComponent<MotionShowcase>();
  auto* text = node().getComponent<host::Text>();
  if (showcase && text) text->setText(showcase->caption());
}

void WorldLabel::onLateUpdate() {
  const host::Camera* camera = host::Camera::main();
  if (!camera || !followed_) return;
  const host::Application& app = host::Engine::current().app();
  const float width = static_cast<float>(app.screenWidth()), height = static_cast<float>(app.screenHeight());
  const host::Vec4 clip = camera->projectionMatrix(width / height) * camera->viewMatrix() *
                          host::Vec4(followed_->position() + offset_, 1.0f);
  if (clip.w <= 0.0f) return;  // behind the camera: leave the label where it was
  const host::Vec2 ndc = host::Vec2(clip) / clip.w;
  // A UI node's world position is its pivot's place on the screen, in pixels from the bottom left.
  node().setPosition(host::Vec3{(ndc.x + 1.0f) * 0.5f * width, (ndc.y + 1.0f) * 0.5f * height, 0.0f});
}

}  // namespace game
