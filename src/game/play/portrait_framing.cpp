#include "game/play/portrait_framing.h"

#include <cmath>

#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/node.h"
#include "host/render/camera.h"

namespace game {

void PortraitFraming::describeFields(host::FieldVisitor& v) {
  v.field("referenceAspect", referenceAspect_);
  if (!(referenceAspect_ > 0)) v.invalid("referenceAspect", "a width / height above 0");
}

float PortraitFraming::fieldOfViewFor(float designed, float referenceAspect, float aspect) {
  if (!(aspect > 0) || aspect >= referenceAspect) return designed;
  const float halfTan = std::tan(glm::radians(designed) * 0.5f) * referenceAspect / aspect;
  return glm::degrees(2 * std::atan(halfTan));
}

void PortraitFraming::onFirstFrame() {
  if (const host::Camera* camera = node().getComponent<host::Camera>()) designedFieldOfView_ = camera->fieldOfView();
}

void PortraitFraming::onLateUpdate() {
  const host::Application& app = host::Engine::current().app();
  if (app.screenVersion() == screenVersion_) return;
  screenVersion_ = app.screenVersion();
  host::Camera* camera = node().getComponent<host::Camera>();
  if (!camera) return;
  const float aspect = static_cast<float>(app.screenWidth()) / static_cast<float>(std::max(1, app.screenHeight()));
  camera->setFieldOfView(fieldOfViewFor(designedFieldOfView_, referenceAspect_, aspect));
}

}  // namespace game
