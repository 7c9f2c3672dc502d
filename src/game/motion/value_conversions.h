#pragma once
// Conversions of the motion library: seconds to an hours.minutes number, colour codes to colours.

#include <string_view>

#include "host/math.h"

namespace game::SystemFunc {

// A colour code as a colour. "#RRGGBB" gives each pair of hex digits / 255 with alpha 1
// ("#d9e021" -> (217/255, 224/255, 33/255, 1)); the host's other notations (#RGB, #RGBA, #RRGGBBAA,
// colour names) work too. An empty or unreadable code gives transparent black (0, 0, 0, 0),
// silently.
host::Color ColorConvert(std::string_view str);

// Seconds as a float whose integer part is hours and whose first two decimals are minutes;
// seconds are dropped, not rounded: 5400 -> 1.3, 3725 -> 1.02, 59.9 -> 0, -3725 -> -1.02.
// Seconds beyond the 32-bit range count as the nearest value inside it.
float CalculateTime(float value);

}  // namespace game::SystemFunc
