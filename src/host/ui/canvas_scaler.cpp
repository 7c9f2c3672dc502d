#include "host/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "host/field_visitor.h"
#include "host/node.h"
#include "host/ui/canvas.h"

namespace host {

void CanvasScaler::describeFields(FieldVisitor& v) {
  v.field("referenceResolution", referenceResolution_);
  v.field("matchWidthOrHeight", match_);
  match_ = std::isnan(match_) ? 0.0f : std::clamp(match_, 0.0f, 1.0f);
}

void CanvasScaler::setReferenceResolution(Vec2 resolution) {
  referenceResolution_ = resolution;
  applyToCanvas();
}

void CanvasScaler::setMatchWidthOrHeight(float match) {
  match_ = std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
  applyToCanvas();
}

void CanvasScaler::applyToCanvas() {
  if (Canvas* canvas = node().getComponent<Canvas>()) canvas->applyScreen();
}

float CanvasScaler::scaleFactor(int screenWidth, int screenHeight) const {
  return scaleFactor(Vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)), referenceResolution_,
                     match_);
}

float CanvasScaler::scaleFactor(Vec2 screen, Vec2 reference, float match) {
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace host
