#pragma once
// Scales a canvas with the screen. The factor is 2^lerp(log2(W / refW), log2(H / refH), match):
// match 0 follows the width, 1 the height, values between blend the two in log space, so a
// screen twice the reference in both directions always doubles the factor.

#include "host/component.h"
#include "host/math.h"

namespace host {

class CanvasScaler final : public Component {
 public:
  std::string_view typeName() const override { return "CanvasScaler"; }
  void describeFields(FieldVisitor& v) override;

  // Pixels of the screen the UI was designed for, width and height.
  Vec2 referenceResolution() const { return referenceResolution_; }
  void setReferenceResolution(Vec2 resolution);
  // 0 follows the screen's width, 1 its height; kept within 0..1.
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match);

  float scaleFactor(int screenWidth, int screenHeight) const;
  // 1 for a degenerate screen or reference (a zero or negative side).
  static float scaleFactor(Vec2 screen, Vec2 reference, float match);

 private:
  void applyToCanvas();

  Vec2 referenceResolution_{1080, 1920};
  float match_ = 0;
};

}  // namespace host
