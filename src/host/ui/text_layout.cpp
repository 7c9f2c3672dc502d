#include "host/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {
namespace {

constexpr std::uint32_t kNoRun = std::numeric_limits<std::uint32_t>::max();

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces: a line may break before or after any of their characters.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, han
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);  // han extensions
}

}  // namespace

char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + extra >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += extra + 1;
  // Overlong forms, surrogates and values past Unicode are not characters.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0xFFFD;
  return cp;
}

void TextLayout::collectItems(std::string_view text, const TextLayoutParams& params, FontLibrary& fonts) {
  items_.clear();
  if (params.richText) {
    parseRichText(text, runs_, runStack_);
  } else {
    runs_.clear();
    if (!text.empty()) runs_.push_back(RichTextRun{0, text.size(), false, {1, 1, 1, 1}});
  }
  for (std::uint32_t r = 0; r < runs_.size(); ++r) {
    const RichTextRun& run = runs_[r];
    const std::string_view piece = text.substr(run.begin, run.end - run.begin);
    for (std::size_t pos = 0; pos < piece.size();) {
      char32_t cp = decodeUtf8(piece, pos);
      if (cp == U'\r') {
        if (pos < piece.size() && piece[pos] == '\n') continue;  // CR LF is one line end
        cp = U'\n';
      }
      if (cp == U'\t') cp = U' ';
      Item item{cp, run.colored ? r : kNoRun, 0, {}};
      if (cp != U'\n') {
        item.glyph = fonts.glyph(params.face, cp, pixelSize_, params.style);
        item.advance = item.glyph.advance * unitsPerPixel_;
      }
      items_.push_back(item);
    }
  }
}

void TextLayout::breakLines(float maxWidth, bool wrap) {
  lines_.clear();
  std::size_t lineStart = 0;
  std::size_t breakAt = 0;  // the line may end before this item; 0: no chance seen yet
  float x = 0;
  auto closeLine = [&](std::size_t end) {
    float width = 0, pen = 0;
    for (std::size_t i = lineStart; i < end; ++i) {
      pen += items_[i].advance;
      if (!isSpace(items_[i].codepoint)) width = pen;  // trailing spaces do not count
    }
    lines_.push_back(Line{lineStart, end, width});
  };

  for (std::size_t i = 0; i < items_.size(); ++i) {
    const char32_t cp = items_[i].codepoint;
    if (cp == U'\n') {
      closeLine(i);
      lineStart = i + 1;
      breakAt = 0;
      x = 0;
      continue;
    }
    if (i > lineStart) {
      const char32_t before = items_[i - 1].codepoint;
      if (isSpace(before) || breaksAnywhere(before) || breaksAnywhere(cp)) breakAt = i;
    }
    if (wrap && i > lineStart && !isSpace(cp) && x + items_[i].advance > maxWidth) {
      const std::size_t end = breakAt > lineStart ? breakAt : i;
      closeLine(end);
      lineStart = end;
      while (lineStart < i && isSpace(items_[lineStart].codepoint)) ++lineStart;
      breakAt = 0;
      x = 0;
      for (std::size_t k = lineStart; k < i; ++k) x += items_[k].advance;
    }
    x += items_[i].advance;
  }
  if (!items_.empty()) closeLine(items_.size());
}

void TextLayout::shape(std::string_view text, const TextLayoutParams& params, FontLibrary& fonts, float fontSize) {
  fontSize_ = fontSize;
  pixelSize_ = std::clamp(static_cast<int>(std::lround(fontSize * params.pixelsPerUnit)), 1, FontLibrary::kMaxPixelSize);
  // The text keeps its size in local units whatever pixel size its glyphs were rasterised at.
  unitsPerPixel_ = fontSize / static_cast<float>(pixelSize_);
  const std::uint32_t generation = fonts.atlas().generation();
  collectItems(text, params, fonts);
  if (fonts.atlas().generation() != generation) {
    // The atlas filled up and started over while this text was collected: the cells gathered
    // before that point are gone. Collect once more into the fresh atlas.
    collectItems(text, params, fonts);
  }
  const FaceMetrics m = fonts.metrics(params.face, pixelSize_, params.style);
  ascender_ = m.ascender * unitsPerPixel_;
  glyphHeight_ = (m.ascender - m.descender) * unitsPerPixel_;
  lineAdvance_ = m.lineHeight * unitsPerPixel_ * params.lineSpacing;
}

float TextLayout::blockHeight(int lines) const {
  return lines > 0 ? glyphHeight_ + lineAdvance_ * static_cast<float>(lines - 1) : 0;
}

bool TextLayout::fitsAt(const TextLayoutParams& params, float scale) {
  breakLines(params.rect.width() / scale, params.horizontalOverflow == HorizontalOverflow::Wrap);
  const float dust = 0.01f * params.fontSize;
  for (const Line& line : lines_)
    if (line.width * scale > params.rect.width() + dust) return false;
  // Lines that spill below an overflowing rectangle are still shown; truncated ones are lost.
  return params.verticalOverflow == VerticalOverflow::Overflow ||
         blockHeight(static_cast<int>(lines_.size())) * scale <= params.rect.height() + dust;
}

void TextLayout::shrinkToFit(std::string_view text, const TextLayoutParams& params, FontLibrary& fonts) {
  const int smallest = std::max(1, static_cast<int>(std::ceil(std::min(params.minFontSize, params.fontSize))));
  // Advances and line heights grow in step with the size (hinting aside), so candidate sizes are
  // tried on the items measured at the designed size, with no glyph rasterised for them.
  int low = smallest, high = static_cast<int>(std::ceil(params.fontSize)) - 1;
  int chosen = smallest;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    if (fitsAt(params, static_cast<float>(middle) / params.fontSize)) {
      chosen = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  // Shaped for real, the rounded pixel size may still be a little too wide: step down from there.
  shape(text, params, fonts, static_cast<float>(chosen));
  while (chosen > smallest && !fitsAt(params, 1)) shape(text, params, fonts, static_cast<float>(--chosen));
}

void TextLayout::build(std::string_view text, const TextLayoutParams& params, FontLibrary& fonts) {
  glyphs_.clear();
  lineCount_ = 0;
  blockSize_ = {0, 0};
  pixelSize_ = 0;
  fontSize_ = 0;
  if (!(params.fontSize > 0) || !(params.pixelsPerUnit > 0) || text.empty()) return;

  shape(text, params, fonts, params.fontSize);
  if (params.bestFit && !fitsAt(params, 1)) shrinkToFit(text, params, fonts);
  breakLines(params.rect.width(), params.horizontalOverflow == HorizontalOverflow::Wrap);

  int shown = static_cast<int>(lines_.size());
  if (params.verticalOverflow == VerticalOverflow::Truncate) {
    const float room = params.rect.height() + 0.01f * params.fontSize;  // forgive float dust
    while (shown > 0 && blockHeight(shown) > room) --shown;
  }
  lineCount_ = shown;
  float widest = 0;
  for (int l = 0; l < shown; ++l) widest = std::max(widest, lines_[l].width);
  blockSize_ = {widest, blockHeight(shown)};

  const int column = static_cast<int>(params.alignment) % 3;
  const int row = static_cast<int>(params.alignment) / 3;
  const Rect& r = params.rect;
  const float top = row == 0 ? r.max.y : row == 1 ? r.center().y + blockSize_.y * 0.5f : r.min.y + blockSize_.y;

  for (int l = 0; l < shown; ++l) {
    const Line& line = lines_[l];
    float pen = column == 0 ? r.min.x : column == 1 ? r.center().x - line.width * 0.5f : r.max.x - line.width;
    const float baseline = top - ascender_ - lineAdvance_ * static_cast<float>(l);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Item& item = items_[i];
      const GlyphInfo& g = item.glyph;
      if (g.cell.width > 0 && g.cell.height > 0) {
        LaidOutGlyph out;
        out.codepoint = item.codepoint;
        out.line = l;
        out.min = {pen + static_cast<float>(g.bearingX) * unitsPerPixel_,
                   baseline + static_cast<float>(g.bearingY - g.cell.height) * unitsPerPixel_};
        out.max = out.min + Vec2(static_cast<float>(g.cell.width), static_cast<float>(g.cell.height)) * unitsPerPixel_;
        out.cell = g.cell;
        if (item.run != kNoRun) {
          out.colored = true;
          out.color = runs_[item.run].color;
        }
        glyphs_.push_back(out);
      }
      pen += item.advance;
    }
  }
}

}  // namespace host
