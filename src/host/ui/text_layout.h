#pragma once
// Lays a UTF-8 string out inside a rectangle: rich-text colour spans, line breaks at '\n',
// wrapping at spaces and between CJK characters (kana, han, CJK punctuation; Korean wraps at
// spaces like Latin), alignment, line spacing, vertical truncation and best fit (the largest size
// from the designed one down to a minimum at which no line runs past the rectangle's width and,
// with vertical truncation, no line is dropped). Glyphs come from the
// FontLibrary at the pixel size the text has on screen, so they are rasterised sharp; positions
// are in the node's local units.

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/math.h"
#include "host/ui/font_library.h"
#include "host/ui/rect.h"
#include "host/ui/rich_text.h"

namespace host {

enum class TextAnchor : std::int32_t {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
// Wrap: lines break to fit the rectangle's width. Overflow: lines run on past it.
enum class HorizontalOverflow : std::int32_t { Wrap, Overflow };
// Truncate: lines that would reach below the rectangle are dropped. Overflow: they are kept.
enum class VerticalOverflow : std::int32_t { Truncate, Overflow };

struct TextLayoutParams {
  float fontSize = 14;       // local units, the em size
  float pixelsPerUnit = 1;   // screen pixels per local unit where the text is drawn
  Rect rect;                 // local units
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1;     // times the font's line height
  bool richText = true;
  TextFace face = TextFace::Japanese;
  FontStyle style = FontStyle::Body;
  bool bestFit = false;      // shrink to fit, down to minFontSize at the least
  float minFontSize = 10;    // local units
};

struct LaidOutGlyph {
  char32_t codepoint = 0;
  int line = 0;
  Vec2 min{0, 0};  // local units, bottom left of the bitmap
  Vec2 max{0, 0};
  AtlasCell cell;  // in the atlas of the generation the layout was made with
  bool colored = false;  // false: the text's own colour
  Color color{1, 1, 1, 1};
};

class TextLayout {
 public:
  void build(std::string_view text, const TextLayoutParams& params, FontLibrary& fonts);

  // Glyphs with a bitmap (no spaces), in reading order.
  const std::vector<LaidOutGlyph>& glyphs() const { return glyphs_; }
  // Lines shown after truncation; an empty text has none.
  int lineCount() const { return lineCount_; }
  // Size of the shown block of lines, local units.
  Vec2 blockSize() const { return blockSize_; }
  int pixelSize() const { return pixelSize_; }
  // The em size laid out, local units: the designed one, or less where best fit shrank it.
  float fontSize() const { return fontSize_; }

 private:
  struct Item {
    char32_t codepoint;
    std::uint32_t run;  // index into runs_, or kNoRun
    float advance;      // local units
    GlyphInfo glyph;
  };
  struct Line {
    std::size_t begin;
    std::size_t end;
    float width;
  };
  void collectItems(std::string_view text, const TextLayoutParams& params, FontLibrary& fonts);
  void breakLines(float maxWidth, bool wrap);
  // Collects the items at `fontSize` and the face's line metrics at its pixel size.
  void shape(std::string_view text, const TextLayoutParams& params, FontLibrary& fonts, float fontSize);
  // Whether the shaped items, scaled by `scale`, break into lines that fit the rectangle.
  bool fitsAt(const TextLayoutParams& params, float scale);
  void shrinkToFit(std::string_view text, const TextLayoutParams& params, FontLibrary& fonts);
  float blockHeight(int lines) const;

  std::vector<RichTextRun> runs_;
  std::vector<Color> runStack_;
  std::vector<Item> items_;
  std::vector<Line> lines_;
  std::vector<LaidOutGlyph> glyphs_;
  int lineCount_ = 0;
  Vec2 blockSize_{0, 0};
  int pixelSize_ = 0;
  float fontSize_ = 0;
  float unitsPerPixel_ = 1;
  float ascender_ = 0;     // local units
  float glyphHeight_ = 0;  // ascender to descender
  float lineAdvance_ = 0;  // baseline to baseline, line spacing included
};

// Decodes one UTF-8 code point at `pos` and moves past it; malformed bytes give U+FFFD.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace host
