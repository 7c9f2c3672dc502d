#pragma once
// Gauges and colours of UI elements changed gradually. Each operation adds its change in equal
// shares of game time, by increments on the current value, so other changes made to the element
// in between survive and two changes on one element add up. A step adds the share of the frame's
// scaled delta time (the last step only what is left); the sequence ends in the first step that
// finds the time left below 0, so when the time left comes to exactly 0 one more step runs and
// adds nothing. While the game clock stands still the change pauses. `time` must be above 0;
// the element must exist until the change ends (it ends quietly if the element goes first).

#include "host/math.h"
#include "host/object.h"
#include "host/sequence.h"
#include "host/ui/image.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"

namespace game::SystemFunc {

// Adds `value` to the slider's value over `time` seconds; the slider clamps every write to its
// range. Logs "GageChange(Gage (Slider), 0.25, 0.5)".
host::Sequence GageChange(host::Ref<host::Slider> slider, float value, float time);

// Adds `value` to the image's fill amount over `time` seconds; the image clamps every write to
// 0..1. Logs "BarChange(Gage (Image), 0.25, 0.5)".
host::Sequence BarChange(host::Ref<host::Image> image, float value, float time);

// Fades the text's colour, alpha included, to `color` over `time` seconds (colours are not clamped).
// Logs "TextColoring(Money (Text), RGBA(1.000, 1.000, 1.000, 0.000), 0.5)", the end colour.
host::Sequence TextColoring(host::Ref<host::Text> text, host::Color color, float time);

// Fades the image's colour, alpha included, to `color` over `time` seconds.
// Logs "ImageColoring(Coin (Image), RGBA(1.000, 1.000, 1.000, 0.000), 0.5)", the end colour.
host::Sequence ImageColoring(host::Ref<host::Image> image, host::Color color, float time);

}  // namespace game::SystemFunc
