#pragma once
// Keeps a screen panel inside the part of the screen a player can use: the safe area the host
// reports (a notch, rounded corners, a home indicator) and, at the bottom, the banner ad while one
// shows. The panel's rectangle is the one designed, moved in from each edge by those insets (in
// canvas units), so what is anchored to its edges moves in with them. On the panels that are
// direct children of the UI canvas root.

#include "host/application.h"
#include "host/component.h"
#include "host/math.h"

namespace game {

class SafeAreaFit final : public host::Component {
 public:
  std::string_view typeName() const override { return "SafeAreaFit"; }
  void onCreate() override;
  // A panel shown or a frame drawn fits the insets of that moment: the screens ask for the banner
  // in their sequences, before the late update, and the host may report new insets at any time.
  void onEnable() override { Fit(); }
  void onLateUpdate() override { Fit(); }

  // What the panel keeps clear of, in screen pixels.
  static host::SafeAreaInsets CurrentInsets();

 private:
  void Fit();

  host::Vec2 designedMin_{0, 0}, designedMax_{0, 0};  // the designed edge offsets from the anchors
  host::SafeAreaInsets applied_;                      // screen pixels, as last applied
  float appliedScale_ = 0;                            // the canvas scale they were applied at
};

}  // namespace game
