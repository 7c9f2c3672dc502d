#pragma once
// Rich-text colour spans. A text with rich text on may hold <color=#RRGGBB>...</color> and
// <color=#RRGGBBAA>...</color>; spans nest, the innermost colour wins. The tags are not shown.
// Markup that does not parse is shown as it is written:
//   - an opening tag with anything but 6 or 8 hexadecimal digits after '#', or without its '>';
//   - a closing tag with no span open;
//   - any other tag (<b>, <size=3>).
// A span still open at the end of the text colours the rest of it.

#include <cstddef>
#include <string_view>
#include <vector>

#include "host/math.h"

namespace host {

// A visible piece of the text: bytes [begin, end) of the source, in one colour.
struct RichTextRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool colored = false;  // false: the text's own colour
  Color color{1, 1, 1, 1};
  friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

// Splits `text` into visible runs in reading order. Runs are never empty; neighbours may share a
// colour. Reuses the capacity of `runs` and `scratch` so a steady frame does not allocate.
void parseRichText(std::string_view text, std::vector<RichTextRun>& runs, std::vector<Color>& scratch);
std::vector<RichTextRun> parseRichText(std::string_view text);

}  // namespace host
