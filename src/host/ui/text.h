#pragma once
// A UI text: a UTF-8 string drawn with the UI font in the face of the current text language.
// With rich text on, <color=#RRGGBB> and <color=#RRGGBBAA> spans colour parts of it (the span's
// alpha times the text's); with it off the markup is shown as written. The layout is redone only
// when something it depends on changes (string, size, rectangle, on-screen scale, face), so an
// unchanged text costs a copy of its quads per frame.
//
// The CJK font's lines are tall: a line of a 40-unit font needs about 58 units of height
// (1.45 em). With vertical truncation a rectangle lower than that shows no line at all.

#include <string>

#include "host/ui/graphic.h"
#include "host/ui/text_layout.h"

namespace host {

class Text final : public Graphic {
 public:
  // Dark grey, 50/255 per channel: readable on the light panels the toolkit defaults to.
  static constexpr Color kDefaultColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};

  Text() : Graphic(kDefaultColor) {}

  std::string_view typeName() const override { return "Text"; }
  void describeFields(FieldVisitor& v) override;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  // Em size in local units.
  std::int32_t fontSize() const { return fontSize_; }
  void setFontSize(std::int32_t size);
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor alignment);
  HorizontalOverflow horizontalOverflow() const { return horizontalOverflow_; }
  void setHorizontalOverflow(HorizontalOverflow overflow);
  VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
  void setVerticalOverflow(VerticalOverflow overflow);
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);
  bool richText() const { return richText_; }
  void setRichText(bool on);
  // Best fit: the text shrinks from fontSize down to minFontSize at the least until no line runs
  // past the rectangle's width (and, with vertical truncation, no line is dropped).
  bool bestFit() const { return bestFit_; }
  std::int32_t minFontSize() const { return minFontSize_; }
  void setBestFit(bool on, std::int32_t minFontSize);

  // The layout for the text's current rectangle and on-screen scale. Needs an open FontLibrary
  // (the UI module keeps one); throws std::logic_error without one.
  const TextLayout& layout() const;

  void paint(UiMeshBuilder& builder, const GraphicPaint& paint) const override;

 private:
  struct LayoutKey {
    Rect rect;
    float pixelsPerUnit = 0;
    std::uint32_t languageVersion = 0;
    std::uint32_t atlasGeneration = 0;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
  };
  void changed() { layoutValid_ = false; }

  std::string text_;
  std::int32_t fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow_ = VerticalOverflow::Truncate;
  float lineSpacing_ = 1;
  bool richText_ = true;
  bool bestFit_ = false;
  FontStyle fontStyle_ = FontStyle::Body;
  std::int32_t minFontSize_ = 10;

  mutable TextLayout layout_;
  mutable LayoutKey layoutKey_;
  mutable bool layoutValid_ = false;
};

}  // namespace host
