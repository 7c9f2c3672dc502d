#include "host/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/node.h"
#include "host/render/instance_list.h"

namespace host {

Camera::Camera() { InstanceList<Camera>::join(this); }
Camera::~Camera() { InstanceList<Camera>::leave(this); }

void Camera::describeFields(FieldVisitor& v) {
  v.field("fieldOfView", fieldOfView_);
  v.field("nearClip", nearClip_);
  v.field("farClip", farClip_);
  v.field("clearColor", clearColor_);
}

Camera* Camera::main() {
  Camera* firstActive = nullptr;
  for (Camera* camera : InstanceList<Camera>::all()) {
    if (!camera->isActiveAndEnabled()) continue;
    if (camera->node().tag() == "MainCamera") return camera;
    if (!firstActive) firstActive = camera;
  }
  return firstActive;
}

Ray Camera::screenPointToRay(Vec2 pixels) const {
  const Application& app = Engine::current().app();
  const float width = static_cast<float>(app.screenWidth()), height = static_cast<float>(app.screenHeight());
  const Vec2 ndc{2.0f * pixels.x / width - 1.0f, 2.0f * pixels.y / height - 1.0f};
  const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
  // In the camera's own frame +Z is forward; the point on the plane one unit ahead.
  const Vec3 local{ndc.x * tanHalf * (width / height), ndc.y * tanHalf, 1.0f};
  const Quat rotation = node().rotation();
  return Ray{node().position() + rotation * (local * nearClip_), glm::normalize(rotation * local)};
}

std::optional<Vec2> Camera::worldToScreenPoint(Vec3 world) const {
  const Application& app = Engine::current().app();
  const Vec2 size{static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
  const Vec4 clip = projectionMatrix(size.x / size.y) * viewMatrix() * Vec4(world, 1);
  if (clip.w <= 0) return std::nullopt;
  return (Vec2(clip.x, clip.y) / clip.w * 0.5f + 0.5f) * size;
}

Mat4 Camera::viewMatrix() const {
  const Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3{1, 1, -1});
  const Mat4 pose = glm::translate(Mat4(1.0f), node().position()) * glm::mat4_cast(node().rotation());
  return flipZ * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView_), aspect, nearClip_, farClip_);
}

}  // namespace host
