#include "host/ui/text.h"

#include <stdexcept>

#include "host/field_visitor.h"
#include "host/node.h"
#include "host/ui/ui_mesh_builder.h"

namespace host {

void Text::describeFields(FieldVisitor& v) {
  v.field("text", text_);
  v.field("fontSize", fontSize_);
  describeGraphicFields(v);
  v.enumField("alignment", alignment_,
              {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
               "LowerCenter", "LowerRight"});
  v.enumField("horizontalOverflow", horizontalOverflow_, {"Wrap", "Overflow"});
  v.enumField("verticalOverflow", verticalOverflow_, {"Truncate", "Overflow"});
  v.field("lineSpacing", lineSpacing_);
  v.field("richText", richText_);
  v.field("bestFit", bestFit_);
  v.field("minFontSize", minFontSize_);
  v.enumField("fontStyle", fontStyle_, {"Body", "Display"});
  changed();
}

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  changed();
}

void Text::setFontSize(std::int32_t size) {
  fontSize_ = size;
  changed();
}

void Text::setAlignment(TextAnchor alignment) {
  alignment_ = alignment;
  changed();
}

void Text::setHorizontalOverflow(HorizontalOverflow overflow) {
  horizontalOverflow_ = overflow;
  changed();
}

void Text::setVerticalOverflow(VerticalOverflow overflow) {
  verticalOverflow_ = overflow;
  changed();
}

void Text::setLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  changed();
}

void Text::setRichText(bool on) {
  richText_ = on;
  changed();
}

void Text::setBestFit(bool on, std::int32_t minFontSize) {
  bestFit_ = on;
  minFontSize_ = minFontSize;
  changed();
}

const TextLayout& Text::layout() const {
  FontLibrary* fonts = FontLibrary::current();
  if (!fonts) throw std::logic_error("Text \"" + node().name() + "\": no UI font library is open");
  // Screen pixels per local unit along the node's x axis, rotation aside.
  const float pixelsPerUnit = glm::length(Vec3(node().localToWorld()[0]));
  const LayoutKey key{localRect(), pixelsPerUnit, textLanguageVersion(), fonts->atlas().generation()};
  if (!layoutValid_ || !(key == layoutKey_)) {
    TextLayoutParams params;
    params.fontSize = static_cast<float>(fontSize_);
    params.pixelsPerUnit = pixelsPerUnit;
    params.rect = key.rect;
    params.alignment = alignment_;
    params.horizontalOverflow = horizontalOverflow_;
    params.verticalOverflow = verticalOverflow_;
    params.lineSpacing = lineSpacing_;
    params.richText = richText_;
    params.face = textLanguage();
    params.style = fontStyle_;
    params.bestFit = bestFit_;
    params.minFontSize = static_cast<float>(minFontSize_);
    layout_.build(text_, params, *fonts);
    // A text that filled the atlas restarted it; key on the generation its cells belong to.
    layoutKey_ = key;
    layoutKey_.atlasGeneration = fonts->atlas().generation();
    layoutValid_ = true;
  }
  return layout_;
}

void Text::paint(UiMeshBuilder& builder, const GraphicPaint& paint) const {
  const TextLayout& laidOut = layout();
  if (laidOut.glyphs().empty()) return;
  const GlyphAtlas& atlas = FontLibrary::current()->atlas();
  const Vec2 texel{1.0f / static_cast<float>(atlas.width()), 1.0f / static_cast<float>(atlas.height())};
  builder.useTexture(builder.textures().glyphAtlasTexture(), true);
  const Color own = color();
  for (const LaidOutGlyph& g : laidOut.glyphs()) {
    const Color glyphColor = g.colored ? Color(Vec3(g.color), g.color.a * own.a) : own;
    const Vec2 uvTopLeft = Vec2(static_cast<float>(g.cell.x), static_cast<float>(g.cell.y)) * texel;
    const Vec2 uvBottomRight =
        Vec2(static_cast<float>(g.cell.x + g.cell.width), static_cast<float>(g.cell.y + g.cell.height)) * texel;
    builder.quad(g.min, g.max, uvTopLeft, uvBottomRight, paintedColor(glyphColor, paint), true);
  }
}

}  // namespace host
