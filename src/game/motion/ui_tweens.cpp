#include "game/motion/ui_tweens.h"

#include <string>
#include <string_view>

#include "game/motion/motion_rules.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/text_form.h"

namespace game::SystemFunc {
namespace {

std::string argumentText(float value) { return host::toText(value); }
std::string argumentText(host::Color value) { return host::colorText(value); }

template <class Element, class Value>
std::string callText(std::string_view operation, const host::Ref<Element>& element, Value value, float time) {
  return std::string(operation) + "(" + host::toText(element.get()) + ", " + argumentText(value) + ", " +
         host::toText(time) + ")";
}

// One frame's share of a change spread over `timeLeft` seconds at `rate` per second: writes
// current + rate x share through `add` and takes the frame's delta time off. False, with nothing
// written, once the time left is below 0.
template <class Value, class Add>
bool addFrameShare(Value rate, float& timeLeft, Add add) {
  if (timeLeft < 0) return false;
  const float dt = host::Engine::current().clock().deltaTime();
  const float share = timeLeft > dt ? dt : timeLeft;
  add(rate * share);
  timeLeft = timeLeft - dt;
  return true;
}

// Logs `call`, then adds `change()` (taken in the first step) over `time` seconds, one frame's
// share per step, while `alive()`. A change with no time to spread over (RunsOverTime) is added
// whole in the first step.
template <class Alive, class Change, class Add>
host::Sequence spreadChange(std::string call, float time, Alive alive, Change change, Add add) {
  host::Log::write(call);
  if (!alive()) co_return;
  const auto whole = change();
  if (!RunsOverTime(time)) {
    add(whole);
    co_return;
  }
  const auto rate = whole / time;
  while (alive() && addFrameShare(rate, time, add)) co_yield host::nextFrame;
}

}  // namespace

host::Sequence GageChange(host::Ref<host::Slider> slider, float value, float time) {
  return spreadChange(
      callText("GageChange", slider, value, time), time, [slider] { return bool(slider); }, [value] { return value; },
      [slider](float amount) { slider->setValue(slider->value() + amount); });
}

host::Sequence BarChange(host::Ref<host::Image> image, float value, float time) {
  return spreadChange(
      callText("BarChange", image, value, time), time, [image] { return bool(image); }, [value] { return value; },
      [image](float amount) { image->setFillAmount(image->fillAmount() + amount); });
}

host::Sequence TextColoring(host::Ref<host::Text> text, host::Color color, float time) {
  return spreadChange(
      callText("TextColoring", text, color, time), time, [text] { return bool(text); },
      [text, color] { return color - text->color(); },
      [text](host::Color amount) { text->setColor(text->color() + amount); });
}

host::Sequence ImageColoring(host::Ref<host::Image> image, host::Color color, float time) {
  return spreadChange(
      callText("ImageColoring", image, color, time), time, [image] { return bool(image); },
      [image, color] { return color - image->color(); },
      [image](host::Color amount) { image->setColor(image->color() + amount); });
}

}  // namespace game::SystemFunc
