// Text forms of values in log lines, and the seeded random source.
#include <gtest/gtest.h>

#include "host/component.h"
#include "host/random.h"
#include "host/text_form.h"
#include "test_support.h"

namespace {

TEST(TextForm, FloatsAreShortestRoundTrip) {
  const std::vector<std::pair<float, std::string>> cases = {
      {0.5f, "0.5"}, {2.0f, "2"}, {30.0f, "30"}, {0.1f, "0.1"}, {-3.25f, "-3.25"}, {1.0f / 3.0f, "0.33333334"},
      {1e-7f, "1e-07"}, {0.0f, "0"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(host::toText(value), text) << value;
}

TEST(TextForm, VectorsColoursBoolsEnumsArrays) {
  EXPECT_EQ(host::toText(host::Vec3{-7.5f, 1, 0}), "(-7.5, 1.0, 0.0)");
  EXPECT_EQ(host::toText(host::Vec3{0.04f, -0.04f, 2.26f}), "(0.0, 0.0, 2.3)");
  EXPECT_EQ(host::colorText({1, 1, 1, 0}), "RGBA(1.000, 1.000, 1.000, 0.000)");
  EXPECT_EQ(host::colorText({217.0f / 255, 0.5f, 0, 1}), "RGBA(0.851, 0.500, 0.000, 1.000)");
  EXPECT_EQ(host::toText(true), "True");
  EXPECT_EQ(host::toText(false), "False");
  EXPECT_EQ(host::enumText(1, {"Time", "Speed"}), "Speed");
  EXPECT_EQ(host::enumText(7, {"Time", "Speed"}), "7");
  EXPECT_EQ(host::arrayText("Vec3"), "Vec3[]");
}

class Gauge final : public host::Component {
 public:
  std::string_view typeName() const override { return "Image"; }
};

TEST(TextForm, NodesAndComponentsShowNameAndKind) {
  test::HeadlessEngine h;
  auto& n = h.engine.scene().createNode("Gage");
  EXPECT_EQ(host::toText(&n), "Gage (Node)");
  EXPECT_EQ(host::toText(&n.addComponent<Gauge>()), "Gage (Image)");
  EXPECT_EQ(host::toText(static_cast<const host::Node*>(nullptr)), "null");
}

TEST(RandomSource, SameSeedSameNumbersAndRangesHold) {
  host::Random r(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(r.range(0, 6));
  r.seed(42);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 100; ++i) {
    const int v = r.range(0, 6);
    EXPECT_EQ(v, first[i]);
    ++counts[v];
  }
  for (int c : counts) EXPECT_GT(c, 0);
  for (int i = 0; i < 10000; ++i) {
    const float f = r.value01();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(1, 2), 1);
}

}  // namespace
