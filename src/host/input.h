#pragma once
// The frame's input: the primary pointer (left mouse button or first finger), the back key and
// focus changes. Backends and pointer scripts feed it in step 1 of the frame; the game reads it.
// Positions are screen pixels with the origin at the bottom left, y up.

#include "host/math.h"

namespace host {

class Input {
 public:
  // Pressed in this frame.
  bool pointerDown() const { return down_; }
  // Held in this frame: true from the press frame on, false in the release frame.
  bool pointerHeld() const { return held_; }
  // Released in this frame.
  bool pointerUp() const { return up_; }
  Vec2 pointerPosition() const { return position_; }
  // The back key (Escape on a desktop keyboard) went down in this frame.
  bool backKeyDown() const { return back_; }

  // --- Fed by backends and the pointer script, in step 1 ------------------------------------
  void beginFrame();
  void press(Vec2 position);
  void move(Vec2 position) { position_ = position; }
  void release();
  void pressBack() { back_ = true; }

 private:
  bool down_ = false;
  bool held_ = false;
  bool up_ = false;
  bool back_ = false;
  Vec2 position_{0, 0};
};

}  // namespace host
