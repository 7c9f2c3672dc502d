#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "host/color_parse.h"

namespace {

struct ColorCase {
  const char* text;
  std::optional<host::Color> expected;
};

void PrintTo(const ColorCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class HtmlColorCodes : public testing::TestWithParam<ColorCase> {};

TEST_P(HtmlColorCodes, ParseToTheirChannelsOrFail) {
  const ColorCase& c = GetParam();
  const std::optional<host::Color> parsed = host::parseHtmlColor(c.text);
  ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
  if (!parsed) return;
  for (int i = 0; i < 4; ++i) EXPECT_NEAR((*parsed)[i], (*c.expected)[i], 1e-6f) << c.text << " channel " << i;
}

constexpr float k(int byte) { return static_cast<float>(byte) / 255.0f; }

INSTANTIATE_TEST_SUITE_P(
    Table, HtmlColorCodes,
    testing::Values(
        ColorCase{"#d9e021", host::Color{k(0xd9), k(0xe0), k(0x21), 1}},
        ColorCase{"#D9E021", host::Color{k(0xd9), k(0xe0), k(0x21), 1}},
        ColorCase{"#f80", host::Color{1, k(0x88), 0, 1}},
        ColorCase{"#f808", host::Color{1, k(0x88), 0, k(0x88)}},
        ColorCase{"#11223344", host::Color{k(0x11), k(0x22), k(0x33), k(0x44)}},
        ColorCase{"#000000", host::Color{0, 0, 0, 1}},
        ColorCase{"red", host::Color{1, 0, 0, 1}},
        ColorCase{"Lime", host::Color{0, 1, 0, 1}},
        ColorCase{"grey", host::Color{k(128), k(128), k(128), 1}},
        ColorCase{"gray", host::Color{k(128), k(128), k(128), 1}},
        ColorCase{"orange", host::Color{1, k(0xA5), 0, 1}},
        ColorCase{"lightblue", host::Color{k(0xAD), k(0xD8), k(0xE6), 1}},
        ColorCase{"magenta", host::Color{1, 0, 1, 1}},
        ColorCase{"navy", host::Color{0, 0, k(128), 1}},
        // Everything else fails.
        ColorCase{"d9e021", std::nullopt},      // no '#'
        ColorCase{"#d9e02", std::nullopt},      // five digits
        ColorCase{"#d9e0211", std::nullopt},    // seven digits
        ColorCase{"#d9e02g", std::nullopt},     // not a hex digit
        ColorCase{"#", std::nullopt},
        ColorCase{"", std::nullopt},
        ColorCase{"#ff00ff00ff", std::nullopt},
        ColorCase{"pink", std::nullopt},        // not one of the known names
        ColorCase{" red", std::nullopt},
        ColorCase{"#-12", std::nullopt}));

TEST(HexColorText, WritesUpperCaseRgbRoundedAndClamped) {
  EXPECT_EQ(host::hexColorText({k(0xd9), k(0xe0), k(0x21), 0.5f}), "D9E021");
  EXPECT_EQ(host::hexColorText({1.7f, -0.2f, 0.5f, 1}), "FF0080");
  EXPECT_EQ(host::hexColorText({0.0019f, 0.0021f, 0.998f, 1}), "0001FE");
}

TEST(HexColorText, ReadsBackThroughTheParser) {
  for (const char* code : {"#000000", "#FFFFFF", "#12AB9F", "#D9E021", "#7F8081"}) {
    const auto parsed = host::parseHtmlColor(code);
    ASSERT_TRUE(parsed) << code;
    EXPECT_EQ("#" + host::hexColorText(*parsed), code);
  }
}

}  // namespace
