#pragma once
// A UI node's second place for wide screens. The play is a portrait column in the middle of a
// landscape window (the camera keeps the designed height in view), so a control that a portrait
// screen shows below or over the conveyor would sit on it there; on a screen at least 4:3 wide the
// node takes the rectangle given here instead (typically anchored at the middle and set beside
// the column), and its designed one again when the screen narrows. Scene data gives both.

#include "host/component.h"
#include "host/math.h"

namespace game {

class LandscapeLayout final : public host::Component {
 public:
  // Screens at least this much wider than tall take the landscape rectangle.
  static constexpr float kMinAspect = 4.0f / 3.0f;

  // Designer-set: the rectangle on wide screens, and the node's scale there.
  host::Vec2 anchorMin{0.5f, 0.5f};
  host::Vec2 anchorMax{0.5f, 0.5f};
  host::Vec2 pivot{0.5f, 0.5f};
  host::Vec2 anchoredPosition{0, 0};
  host::Vec2 sizeDelta{100, 100};
  float scale = 1;

  std::string_view typeName() const override { return "LandscapeLayout"; }
  void describeFields(host::FieldVisitor& v) override;
  void onCreate() override;
  // Inactive nodes miss screen changes; a node shown, or a frame drawn, takes the current one.
  void onEnable() override { Apply(); }
  void onLateUpdate() override { Apply(); }

  static bool IsWide(int screenWidth, int screenHeight);

 private:
  struct Placement {
    host::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float scale;
  };
  void Apply();

  Placement designed_{};
  int appliedWide_ = -1;  // -1 before the first placement, else whether the wide one is in force
};

}  // namespace game
