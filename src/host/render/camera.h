#pragma once
// A perspective camera posed by its node: it looks along the node's forward (+Z) axis with the
// node's up as up. The main camera is the first active, enabled camera tagged "MainCamera", or
// else the first active, enabled camera at all.
// Scene data: {"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 1000, "clearColor": [...]}

#include <optional>

#include "host/component.h"
#include "host/math.h"
#include "host/render/ray.h"

namespace host {

class Camera final : public Component {
 public:
  Camera();
  ~Camera() override;
  std::string_view typeName() const override { return "Camera"; }
  void describeFields(FieldVisitor& v) override;

  // None when the scene has no active camera.
  static Camera* main();

  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClip() const { return nearClip_; }
  float farClip() const { return farClip_; }
  Color clearColor() const { return clearColor_; }
  void setClearColor(Color color) { clearColor_ = color; }

  // The ray from the near plane through a screen point in pixels (origin bottom left, y up), on
  // the application's current screen size. Its direction is a unit vector.
  Ray screenPointToRay(Vec2 pixels) const;
  // Where a world point shows on the application's current screen, in pixels (origin bottom
  // left); none for a point behind the camera.
  std::optional<Vec2> worldToScreenPoint(Vec3 world) const;

  // World to OpenGL eye space: our left-handed world turned into GL's right-handed eye space by
  // flipping Z, so the camera looks down GL's -Z.
  Mat4 viewMatrix() const;
  // GL clip space for a viewport of width / height `aspect`.
  Mat4 projectionMatrix(float aspect) const;

 private:
  float fieldOfView_ = 60;
  float nearClip_ = 0.3f;
  float farClip_ = 1000;
  Color clearColor_{0.19f, 0.30f, 0.47f, 1};
};

}  // namespace host
