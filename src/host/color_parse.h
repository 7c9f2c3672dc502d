#pragma once
// HTML colour codes as designers and the game's data write them: "#RGB", "#RRGGBB", "#RGBA",
// "#RRGGBBAA" (hex digits in either case) and the common colour names. Channels come out as
// 0..1 floats (byte / 255); a code without alpha is opaque.

#include <optional>
#include <string>
#include <string_view>

#include "host/math.h"

namespace host {

// None for anything else: a missing '#', a wrong digit count, a non-hex digit, an unknown name.
std::optional<Color> parseHtmlColor(std::string_view text);

// "RRGGBB" in upper case, without '#' and without alpha; channels are clamped to 0..1 and rounded.
std::string hexColorText(Color color);

}  // namespace host
