// Text in seven languages with the CJK font: faces per language, glyphs rasterised on demand
// into a growing atlas, wrapping, alignment, truncation and rich text in layouts.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "host/ui/font_library.h"
#include "host/ui/text.h"
#include "ui_fixture.h"

namespace {

using host::Vec2;

std::vector<std::uint8_t> bitmap(const host::FontLibrary& fonts, const host::AtlasCell& cell) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x)
      out.push_back(fonts.atlas().pixels()[static_cast<std::size_t>(cell.y + y) * fonts.atlas().width() + cell.x + x]);
  return out;
}

struct UiText : ::testing::Test {
  void TearDown() override { host::setTextLanguage(host::TextFace::Japanese); }

  host::Text& text(const std::string& content, Vec2 size, int fontSize = 32) {
    host::UiRect& r = f.rect("Text", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, size);
    auto& t = r.node().addComponent<host::Text>();
    t.setText(content);
    t.setFontSize(fontSize);
    return t;
  }
  test::UiFixture f;
};

TEST_F(UiText, EachLanguageUsesItsRegionalFace) {
  host::FontLibrary& fonts = f.ui.fonts();
  EXPECT_EQ(fonts.familyName(host::TextFace::Japanese), "Noto Sans CJK JP");
  EXPECT_EQ(fonts.familyName(host::TextFace::Korean), "Noto Sans CJK KR");
  EXPECT_EQ(fonts.familyName(host::TextFace::SimplifiedChinese), "Noto Sans CJK SC");
  EXPECT_EQ(fonts.familyName(host::TextFace::TraditionalChinese), "Noto Sans CJK TC");
  // 直 is drawn differently in Japan and in mainland China.
  const auto jp = bitmap(fonts, fonts.glyph(host::TextFace::Japanese, U'直', 48).cell);
  const auto sc = bitmap(fonts, fonts.glyph(host::TextFace::SimplifiedChinese, U'直', 48).cell);
  EXPECT_FALSE(jp.empty());
  EXPECT_NE(jp, sc);

  // A text follows the language once it changes.
  host::Text& t = text("直", {200, 100}, 48);
  const auto before = bitmap(fonts, t.layout().glyphs().at(0).cell);
  host::setTextLanguage(host::TextFace::SimplifiedChinese);
  EXPECT_EQ(bitmap(fonts, t.layout().glyphs().at(0).cell), sc);
  EXPECT_EQ(before, jp);
}

// Faces open when first asked for, and a face passed over on the way to a later one in the
// collection is found again when its own language asks.
TEST_F(UiText, RegionalFacesOpenInAnyOrder) {
  host::FontLibrary fonts(host::defaultFontFile());
  const std::pair<host::TextFace, const char*> lastFirst[] = {
      {host::TextFace::TraditionalChinese, "Noto Sans CJK TC"},
      {host::TextFace::Korean, "Noto Sans CJK KR"},
      {host::TextFace::SimplifiedChinese, "Noto Sans CJK SC"},
      {host::TextFace::Japanese, "Noto Sans CJK JP"}};
  for (const auto& [face, family] : lastFirst) {
    EXPECT_EQ(fonts.familyName(face), family);
    EXPECT_FALSE(bitmap(fonts, fonts.glyph(face, U'直', 32).cell).empty()) << family;
  }
}

TEST_F(UiText, GlyphsAreRasterisedOnlyWhenShownAtTheirOnScreenSize) {
  host::FontLibrary& fonts = f.ui.fonts();
  const std::size_t atStart = fonts.cachedGlyphCount();
  EXPECT_EQ(atStart, 0u) << "nothing is rasterised up front";
  host::Text& t = text("あいうあ", {400, 100}, 40);
  EXPECT_EQ(t.layout().glyphs().size(), 4u);
  EXPECT_EQ(fonts.cachedGlyphCount(), 3u);
  EXPECT_EQ(t.layout().pixelSize(), 40);

  f.engine().app().setScreenSize(540, 960);  // the canvas now shows everything at half size
  f.engine().runFrame();
  EXPECT_EQ(t.layout().pixelSize(), 20) << "rasterised for the pixels it covers";
  EXPECT_EQ(fonts.cachedGlyphCount(), 6u);
  const host::FaceMetrics full = fonts.metrics(host::TextFace::Japanese, 40);
  EXPECT_NEAR(t.layout().blockSize().y, full.ascender - full.descender, 3)
      << "in local units the line is still that of a 40-unit font";
}

TEST_F(UiText, WrapsAtSpacesAndBetweenCjkCharactersWithinTheWidth) {
  struct Case {
    const char* name;
    std::string content;
    int minLines;
  };
  const Case cases[] = {
      {"English", "Sushi rides the conveyor every day", 3},
      {"Spanish", "El sushi viaja en la cinta cada día", 3},
      {"Japanese, no spaces", "回転寿司のレーンに寿司が流れてきます", 3},
      {"Simplified Chinese", "回转寿司在传送带上转来转去", 3},
      {"one long word breaks by character", "Supercalifragilisticexpialidocious", 3},
  };
  for (const Case& c : cases) {
    host::Text& t = text(c.content, {220, 1000});
    const auto& glyphs = t.layout().glyphs();
    EXPECT_GE(t.layout().lineCount(), c.minLines) << c.name;
    for (const auto& g : glyphs) {
      EXPECT_GE(g.min.x, -110 - 4) << c.name;  // bearings may reach a hair past the edge
      EXPECT_LE(g.max.x, 110 + 4) << c.name;
    }
    f.engine().scene().destroy(t.node());
    f.engine().runFrame();
  }
  // Latin words stay whole: every line ends where a word ends.
  host::Text& t = text("Sushi rides the conveyor every day", {220, 1000});
  std::map<int, std::string> lines;
  for (const auto& g : t.layout().glyphs()) lines[g.line] += static_cast<char>(g.codepoint);
  const std::set<std::size_t> wordEnds{5, 10, 13, 21, 26, 29};  // in "Sushiridestheconveyoreveryday"
  std::size_t letters = 0;
  std::string joined;
  for (const auto& [line, text] : lines) {
    letters += text.size();
    joined += text + "|";
    EXPECT_TRUE(wordEnds.count(letters)) << joined;
  }
  EXPECT_EQ(letters, 29u);
}

TEST_F(UiText, BestFitShrinksToTheLargestSizeThatFitsAndNoFurtherThanItsMinimum) {
  struct Case {
    const char* name;
    const char* content;
    Vec2 size;
    host::HorizontalOverflow horizontal;
    host::VerticalOverflow vertical;
    int minFontSize;
    float atLeast, atMost;  // the laid-out size
  };
  using H = host::HorizontalOverflow;
  using V = host::VerticalOverflow;
  // 12 full-width characters of a 100-unit font: 1200 units wide.
  const char* kTwelve = "コンティニューしますか？";
  const Case cases[] = {
      {"a line that fits keeps its size", "ゲーム", {1000, 150}, H::Overflow, V::Overflow, 10, 100, 100},
      {"a line too wide shrinks to the width", kTwelve, {1000, 150}, H::Overflow, V::Overflow, 10, 82, 1000.0f / 12},
      {"taller than the box is fine when lines may spill", kTwelve, {1000, 20}, H::Overflow, V::Overflow, 10, 82,
       1000.0f / 12},
      // Two lines of a CJK font need about 2.9 em.
      {"wrapped lines shrink until none is dropped", kTwelve, {600, 200}, H::Wrap, V::Truncate, 10, 60, 70},
      {"never below the minimum", kTwelve, {300, 150}, H::Overflow, V::Overflow, 60, 60, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::Text& t = text(c.content, c.size, 100);
    t.setHorizontalOverflow(c.horizontal);
    t.setVerticalOverflow(c.vertical);
    const float unfitWidth = t.layout().blockSize().x;
    t.setBestFit(true, c.minFontSize);
    const host::TextLayout& layout = t.layout();
    EXPECT_LE(layout.fontSize(), c.atMost + 0.01f);
    EXPECT_GE(layout.fontSize(), c.atLeast);
    EXPECT_EQ(std::string(c.content).size() / 3, layout.glyphs().size()) << "every character shown";
    if (layout.fontSize() > c.minFontSize) {
      EXPECT_LE(layout.blockSize().x, c.size.x + 1);
    }
    if (c.atLeast == 100) {
      EXPECT_EQ(layout.blockSize().x, unfitWidth);
    }
    f.engine().scene().destroy(t.node());
    f.engine().runFrame();
  }
}

TEST_F(UiText, LineEndsTruncationAndAlignment) {
  host::Text& t = text("one\ntwo\nthree\nfour\nfive", {400, 100});
  EXPECT_EQ(t.layout().lineCount(), 2) << "a 100-unit box holds two lines of a 32-unit font";
  t.setVerticalOverflow(host::VerticalOverflow::Overflow);
  EXPECT_EQ(t.layout().lineCount(), 5);

  t.setText("a\r\nb\rc");
  EXPECT_EQ(t.layout().lineCount(), 3);
  const auto& g = t.layout().glyphs();
  EXPECT_NEAR(g[0].min.x, g[1].min.x, 2) << "left aligned lines start together";
  EXPECT_GT(g[0].min.y, g[1].min.y) << "later lines go down";

  // Ink bounds of the glyphs for an alignment, local units; the rectangle spans ±200 x ±50.
  t.setText("Hola");
  auto ink = [&](host::TextAnchor anchor) {
    t.setAlignment(anchor);
    host::Rect box{Vec2(1e9f), Vec2(-1e9f)};
    for (const auto& glyph : t.layout().glyphs()) {
      box.min = glm::min(box.min, glyph.min);
      box.max = glm::max(box.max, glyph.max);
    }
    return box;
  };
  const host::Rect centred = ink(host::TextAnchor::MiddleCenter);
  EXPECT_NEAR(centred.center().x, 0, 4);
  EXPECT_NEAR(centred.center().y, 0, 8);  // ink sits a little off the line box's middle
  const host::Rect upperLeft = ink(host::TextAnchor::UpperLeft);
  EXPECT_NEAR(upperLeft.min.x, -200, 4);
  EXPECT_LE(upperLeft.max.y, 50);
  EXPECT_GT(upperLeft.max.y, 30);
  const host::Rect lowerRight = ink(host::TextAnchor::LowerRight);
  EXPECT_NEAR(lowerRight.max.x, 200, 4);
  EXPECT_GE(lowerRight.min.y, -50);
  EXPECT_LT(lowerRight.min.y, -30);
}

TEST_F(UiText, RichTextSpansColourGlyphsAndMarkupShowsWhenOff) {
  host::Text& t = text("<color=#ff000080>寿</color>司", {400, 100});
  t.setColor({1, 1, 1, 0.5f});
  ASSERT_EQ(t.layout().glyphs().size(), 2u);
  EXPECT_TRUE(t.layout().glyphs()[0].colored);
  EXPECT_FALSE(t.layout().glyphs()[1].colored);
  f.engine().runFrame();
  const auto& v = f.ui.drawList().vertices;
  ASSERT_EQ(v.size(), 8u);
  EXPECT_NEAR(v[0].color.r, 1, 1e-6f);
  EXPECT_NEAR(v[0].color.g, 0, 1e-6f);
  EXPECT_NEAR(v[0].color.a, 128.0f / 255 * 0.5f, 1e-6f) << "span alpha times the text's";
  EXPECT_EQ(v[4].color, host::Color(1, 1, 1, 0.5f));
  EXPECT_TRUE(f.ui.drawList().commands.at(0).alphaTexture);

  t.setRichText(false);
  t.setVerticalOverflow(host::VerticalOverflow::Overflow);
  EXPECT_EQ(t.layout().glyphs().size(), std::string("<color=#ff000080></color>").size() + 2)
      << "every character of the markup is shown";
}

// Titles and numbers draw in the display style: every language's glyphs heavier, with their corners
// rounded, and spaced so that neighbours keep their designed gap.
TEST(FontLibrary, DisplayGlyphsAreHeavierAndRoundedInEveryFace) {
  host::FontLibrary fonts(host::defaultFontFile());
  constexpr int kSize = 64;
  const int grow = static_cast<int>(std::lround(host::FontLibrary::DisplayStroke(kSize)));
  ASSERT_GE(grow, 2);
  const std::vector<std::pair<host::TextFace, char32_t>> cases = {
      {host::TextFace::Japanese, U'H'}, {host::TextFace::Japanese, U'ス'}, {host::TextFace::Japanese, U'7'},
      {host::TextFace::Korean, U'레'},  {host::TextFace::SimplifiedChinese, U'关'},
      {host::TextFace::TraditionalChinese, U'關'}};
  auto ink = [](const std::vector<std::uint8_t>& pixels) {
    long sum = 0;
    for (std::uint8_t p : pixels) sum += p;
    return sum;
  };
  for (const auto& [face, c] : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c));
    const host::GlyphInfo body = fonts.glyph(face, c, kSize);
    const host::GlyphInfo display = fonts.glyph(face, c, kSize, host::FontStyle::Display);
    EXPECT_GT(ink(bitmap(fonts, display.cell)), ink(bitmap(fonts, body.cell)) * 6 / 5);
    EXPECT_GE(display.cell.width, body.cell.width + 2 * grow - 1);
    EXPECT_FLOAT_EQ(display.advance, body.advance + 2.0f * static_cast<float>(grow));
    EXPECT_NEAR(display.bearingX, body.bearingX, 1);  // the stroke grows both ways from the same pen
  }
  // The square top-left corner of H's stem: its corner pixel is as inked as the stem's edge a few
  // rows down in the body style, and cut away by the round join in the display one.
  auto cornerShare = [&](host::FontStyle style) {
    const host::AtlasCell cell = fonts.glyph(host::TextFace::Japanese, U'H', kSize, style).cell;
    const auto pixels = bitmap(fonts, cell);
    const float edge = pixels[static_cast<std::size_t>(4 * cell.width)];
    return edge > 0 ? pixels.front() / edge : 1.0f;
  };
  EXPECT_GT(cornerShare(host::FontStyle::Body), 0.9f);
  EXPECT_LT(cornerShare(host::FontStyle::Display), 0.35f);
  EXPECT_GT(fonts.metrics(host::TextFace::Japanese, kSize, host::FontStyle::Display).ascender,
            fonts.metrics(host::TextFace::Japanese, kSize).ascender);
}

TEST(FontLibrary, AtlasGrowsThenStartsOverWhenFullAndAMissingFontIsAClearError) {
  host::FontLibrary fonts(host::defaultFontFile(), host::GlyphAtlasDef{.width = 128, .initialHeight = 32, .maxHeight = 128});
  const std::u32string many = U"寿司回転レーン하나둘셋넷다섯海老鮪鯖玉子軍艦巻物";
  for (char32_t c : many) fonts.glyph(host::TextFace::Korean, c, 30);
  EXPECT_GT(fonts.atlas().height(), 32) << "grew";
  EXPECT_LE(fonts.atlas().height(), 128);
  EXPECT_GT(fonts.atlas().generation(), 1u) << "filled up at its largest and started over";
  const host::GlyphInfo& g = fonts.glyph(host::TextFace::Korean, U'鮪', 30);
  EXPECT_GT(g.cell.width, 0);
  EXPECT_LE(g.cell.y + g.cell.height, fonts.atlas().height());

  try {
    host::FontLibrary missing("no-such-dir/NoFont.ttc");
    FAIL() << "a missing font must not open";
  } catch (const host::FontError& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-dir/NoFont.ttc"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("SUSHI_FONT"), std::string::npos) << e.what();
  }
}

}  // namespace
