#pragma once
#include <algorithm>
// A UI image: a sprite (a PNG resource path such as "Image/background1") or, without one, a plain
// rectangle in its colour. The fill amount (0..1, clamped on every write) shows part of the
// image: from the left (horizontal), from the bottom (vertical) or clockwise from twelve
// o'clock (radial); a full image is fill 1, the default.

#include <memory>
#include <string>

#include "host/ui/graphic.h"

namespace host {

struct Sprite;

enum class FillMethod : std::int32_t { Horizontal, Vertical, Radial };

class Image final : public Graphic {
 public:
  Image() : Graphic(Color{1, 1, 1, 1}) {}

  std::string_view typeName() const override { return "Image"; }
  void describeFields(FieldVisitor& v) override;

  // The sprite, loaded from its path on first use; nullptr for a plain rectangle (also when the
  // path names no readable PNG, which the resource loader reports once).
  std::shared_ptr<const Sprite> sprite() const;
  const std::string& spritePath() const { return spritePath_; }
  void setSprite(std::shared_ptr<const Sprite> sprite);
  // Loads the sprite by resource path; an empty path makes a plain rectangle.
  void setSprite(const std::string& path);

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  // Sprite pixels at each edge that keep their size when the image stretches (rounded corners);
  // 0 stretches the whole picture. Applies to a full image and to a horizontal fill, which draws
  // as a shorter image with the same edges (a rounded bar); other partial fills stretch.
  float border() const { return border_; }
  void setBorder(float border) { border_ = std::max(0.0f, border); }

  void paint(UiMeshBuilder& builder, const GraphicPaint& paint) const override;

 private:
  void paintRadial(UiMeshBuilder& builder, const Rect& rect, Color color) const;
  void paintSliced(UiMeshBuilder& builder, const Rect& rect, const Sprite& picture, Color color) const;

  std::string spritePath_;
  mutable std::shared_ptr<const Sprite> sprite_;
  mutable bool spriteResolved_ = false;
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float border_ = 0;
};

}  // namespace host
