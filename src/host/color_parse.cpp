#include "host/color_parse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace host {
namespace {

struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};

// The names HTML pages and our designers use most; values as in CSS.
constexpr std::array kNamedColors{
    NamedColor{"red", 0xFF0000},     NamedColor{"cyan", 0x00FFFF},      NamedColor{"blue", 0x0000FF},
    NamedColor{"darkblue", 0x00008B}, NamedColor{"lightblue", 0xADD8E6}, NamedColor{"purple", 0x800080},
    NamedColor{"yellow", 0xFFFF00},  NamedColor{"lime", 0x00FF00},      NamedColor{"fuchsia", 0xFF00FF},
    NamedColor{"white", 0xFFFFFF},   NamedColor{"silver", 0xC0C0C0},    NamedColor{"grey", 0x808080},
    NamedColor{"gray", 0x808080},    NamedColor{"black", 0x000000},     NamedColor{"orange", 0xFFA500},
    NamedColor{"brown", 0xA52A2A},   NamedColor{"maroon", 0x800000},    NamedColor{"green", 0x008000},
    NamedColor{"olive", 0x808000},   NamedColor{"navy", 0x000080},      NamedColor{"teal", 0x008080},
    NamedColor{"aqua", 0x00FFFF},    NamedColor{"magenta", 0xFF00FF},
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::optional<Color> parseHexDigits(std::string_view digits) {
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const bool shortForm = n <= 4;  // one digit per channel, repeated: "f" means "ff"
  const std::size_t channels = shortForm ? n : n / 2;
  Color out{0, 0, 0, 1};
  for (std::size_t c = 0; c < channels; ++c) {
    const int hi = hexDigit(digits[shortForm ? c : 2 * c]);
    const int lo = hexDigit(digits[shortForm ? c : 2 * c + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[static_cast<int>(c)] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return out;
}

}  // namespace

std::optional<Color> parseHtmlColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') return parseHexDigits(text.substr(1));
  for (const NamedColor& named : kNamedColors)
    if (equalsIgnoringCase(named.name, text))
      return Color{static_cast<float>((named.rgb >> 16) & 0xFF) / 255.0f,
                   static_cast<float>((named.rgb >> 8) & 0xFF) / 255.0f,
                   static_cast<float>(named.rgb & 0xFF) / 255.0f, 1.0f};
  return std::nullopt;
}

std::string hexColorText(Color color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int c = 0; c < 3; ++c) {
    const int byte = static_cast<int>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
  }
  return out;
}

}  // namespace host
