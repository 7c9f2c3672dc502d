#pragma once
// A control the event system can select: a press on one of its node's graphics (or on a graphic
// below it that does not belong to a nearer control) makes its node the selected node. While the
// press that selected it is held the control shows its pressed tint; a control that is not
// interactable is never selected and shows its disabled tint. The tint multiplies the colour of
// the first graphic on the control's node when it is drawn; the graphic's own colour is untouched.
// A control with a press depth also sinks while pressed: its node's graphics and its children draw
// that many local units lower (its drop shadow, an Outline of one copy, stays where it was).

#include "host/component.h"
#include "host/math.h"

namespace host {

class FieldVisitor;

class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }

  Color normalColor() const { return normalColor_; }
  void setNormalColor(Color c) { normalColor_ = c; }
  Color pressedColor() const { return pressedColor_; }
  void setPressedColor(Color c) { pressedColor_ = c; }
  Color disabledColor() const { return disabledColor_; }
  void setDisabledColor(Color c) { disabledColor_ = c; }

  float pressDepth() const { return pressDepth_; }
  void setPressDepth(float depth) { pressDepth_ = depth; }

  // Held down by the press that selected it, in this frame.
  bool isPressed() const;
  // The tint for the control's current state.
  Color tint() const;

  // The pointer is held after a press that selected this control; `screenPoint` in pixels.
  virtual void onPointerHeld(Vec2 /*screenPoint*/) {}

 protected:
  void describeSelectableFields(FieldVisitor& v);

 private:
  bool interactable_ = true;
  Color normalColor_{1, 1, 1, 1};
  Color pressedColor_{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor_{0.784f, 0.784f, 0.784f, 0.5f};
  float pressDepth_ = 0;
};

}  // namespace host
