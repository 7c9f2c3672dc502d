#pragma once
// The immediate-mode debug GUI that components draw from their debug-GUI hook: boxes, areas and
// labels with a text style. Rectangles are screen pixels from the top-left corner, y down, as
// debug overlays are laid out. Labels stack top to bottom inside the innermost open area (or
// the screen), each one line of its style's font size.
//
// The host runs the hooks every rendered frame, and in headless runs too. Every call is
// recorded, so tests and tools can read what the overlay showed; windowed and offscreen runs
// then draw the recorded frame (the debug GUI module, through Dear ImGui).

#include <string>
#include <string_view>
#include <vector>

#include "host/math.h"

namespace host {

struct GuiRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

struct TextStyle {
  int fontSize = 14;  // pixels
  Color color{1, 1, 1, 1};
};

struct DebugGuiItem {
  enum class Kind { Box, BeginArea, EndArea, Label };
  Kind kind = Kind::Box;
  GuiRect rect;  // where it was drawn; a label's line, an end of area repeats its area
  std::string text;
  TextStyle style;
};

class DebugGui {
 public:
  // Baseline-to-baseline distance of a label line, in pixels per pixel of font size.
  static constexpr float kLineSpacing = 1.125f;

  static void box(GuiRect rect, std::string_view text);
  static void beginArea(GuiRect rect);
  static void endArea();
  static void label(std::string_view text, const TextStyle& style = {});

  // The calls of the last finished frame, in order.
  static const std::vector<DebugGuiItem>& lastFrame();

  // --- Frame, run by the debug GUI module ----------------------------------------------
  // Starts recording for a screen of the given size; endFrame closes areas left open.
  static void beginFrame(float screenWidth, float screenHeight);
  static void endFrame();
};

}  // namespace host
