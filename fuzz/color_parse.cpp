// Colour codes from scene data and designers: parsing never fails hard, and every accepted code
// survives a round trip through its hex text to within one byte step per channel.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/color_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto color = host::parseHtmlColor(text);
  if (!color) return 0;
  const std::string hex = host::hexColorText(*color);
  const auto again = host::parseHtmlColor("#" + hex);
  if (!again || hex.size() != 6) std::abort();
  // hexColorText drops alpha and clamps; channels parsed from a code are already in 0..1.
  const float step = 0.5f / 255.0f + 1e-6f;
  if (std::fabs(again->r - color->r) > step || std::fabs(again->g - color->g) > step ||
      std::fabs(again->b - color->b) > step || again->a != 1.0f)
    std::abort();
  return 0;
}
