#include "host/input.h"

namespace host {

void Input::beginFrame() {
  down_ = false;
  up_ = false;
  back_ = false;
}

void Input::press(Vec2 position) {
  position_ = position;
  if (held_) return;
  down_ = true;
  held_ = true;
}

void Input::release() {
  if (!held_) return;
  held_ = false;
  up_ = true;
}

}  // namespace host
