#include "game/motion/ui_tweens.h"

#include <string>
#include <string_view>

#include "host/engine.h"
#include "host/log.h"
#include "host/text_form.h"

namespace game::SystemFunc {
namespace {

std::string argumentText(float value) { return host::toText(value); }
std::string argumentText(host::Color value) { return host::colorText(value); }

template <class Element, class Value>
void logCall(std::string_view operation, const host::Ref<Element>& element, Value value, float time) {
  host::Log::write(std::string(operation) + "(" + host::toText(element.get()) + ", " + argumentText(value) + ", " +
                   host::toText(time) + ")");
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

}  // namespace

host::Sequence GageChange(host::Ref<host::Slider> slider, float value, float time) {
  logCall("GageChange", slider, value, time);
  const float rate = value / time;
  while (slider && addFrameShare(rate, time, [&](float amount) { slider->setValue(slider->value() + amount); }))
    co_yield host::nextFrame;
}

host::Sequence BarChange(host::Ref<host::Image> image, float value, float time) {
  logCall("BarChange", image, value, time);
  const float rate = value / time;
  while (image && addFrameShare(rate, time, [&](float amount) { image->setFillAmount(image->fillAmount() + amount); }))
    co_yield host::nextFrame;
}

host::Sequence TextColoring(host::Ref<host::Text> text, host::Color color, float time) {
  logCall("TextColoring", text, color, time);
  if (!text) co_return;
  const host::Color rate = (color - text->color()) / time;
  while (text && addFrameShare(rate, time, [&](host::Color amount) { text->setColor(text->color() + amount); }))
    co_yield host::nextFrame;
}

host::Sequence ImageColoring(host::Ref<host::Image> image, host::Color color, float time) {
  logCall("ImageColoring", image, color, time);
  if (!image) co_return;
  const host::Color rate = (color - image->color()) / time;
  while (image && addFrameShare(rate, time, [&](host::Color amount) { image->setColor(image->color() + amount); }))
    co_yield host::nextFrame;
}

}  // namespace game::SystemFunc
