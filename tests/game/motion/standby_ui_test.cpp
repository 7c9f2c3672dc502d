// Idle motions of UI nodes: the swell and the rock at their named times, the blink's alphas, the
// outline ripple's size by what the node shows, the typewriter's slots, and every restore.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/motion/ui_standby.h"
#include "host/ui/image.h"
#include "host/ui/outline.h"
#include "host/ui/text.h"
#include "turn_measure.h"
#include "ui_motion_fixture.h"

namespace {

using game::SystemFunc::UiStandby;
using game::SystemFunc::UiStandbyType;
using host::Vec3;

void Frames(motion_test::UiMotionFixture& m, int count) {
  for (int i = 0; i < count; ++i) m.frame();
}

TEST(SystemFuncUiStandbyExpand, SwellsTo1Point2AtHalfASecondAndRestsAtTheStartScale) {
  motion_test::UiMotionFixture m{0.5f};  // 0.05 s steps
  host::Node& badge = m.uiNode("Badge");
  badge.setLocalScale(Vec3{2, 2, 1});
  const host::SequenceHandle swell = m.owner.start(UiStandby(&badge, UiStandbyType::Expand));
  EXPECT_TRUE(m.log.contains("UiStandby(Badge (Node), Expand)"));
  EXPECT_EQ(badge.localScale(), Vec3(2, 2, 1));
  Frames(m, 10);
  EXPECT_NEAR(badge.localScale().x, 2.4f, 1e-5f) << "0.5 s";
  EXPECT_NEAR(badge.localScale().z, 1.2f, 1e-5f);
  Frames(m, 20);
  EXPECT_EQ(badge.localScale(), Vec3(2, 2, 1)) << "1.5 s: the sine is negative, the factor exactly 1";
  Frames(m, 3);
  badge.setActive(false);
  m.frame();
  EXPECT_FALSE(swell.running());
  EXPECT_EQ(badge.localScale(), Vec3(2, 2, 1));
}

TEST(SystemFuncUiStandbySeesaw, RocksForTwoSecondsThenStaysLevelForTwo) {
  motion_test::UiMotionFixture m{0.5f};
  host::Node& sign = m.uiNode("Sign");
  const host::Quat start = host::eulerToQuat(Vec3{0, 0, 10});
  sign.setLocalRotation(start);
  const host::SequenceHandle rock = m.owner.start(UiStandby(&sign, UiStandbyType::Seesaw));
  auto angle = [&] { return motion_test::TurnAbout(start, sign.localRotation(), 2); };
  Frames(m, 10);
  EXPECT_NEAR(angle(), 20.0f, 1e-3f) << "0.5 s";
  Frames(m, 20);
  EXPECT_NEAR(angle(), -20.0f, 1e-3f) << "1.5 s";
  Frames(m, 10);
  for (int frame = 40; frame < 80; ++frame) {
    EXPECT_NEAR(angle(), 0.0f, 1e-3f) << "level at " << frame * 0.05f << " s";
    m.frame();
  }
  Frames(m, 10);
  EXPECT_GT(angle(), 19.0f) << "rocking again at 4.5 s";
  sign.setActive(false);
  m.frame();
  EXPECT_FALSE(rock.running());
  EXPECT_EQ(sign.localRotation(), start);
}

TEST(SystemFuncUiStandbyBlink, FadesEachElementBetweenItsOwnAlphaAndZeroAndPutsItBack) {
  motion_test::UiMotionFixture m{0.5f};
  host::Node& panel = m.uiNode("Panel");
  auto& image = panel.addComponent<host::Image>();
  image.setColor({1, 0, 0, 1});
  host::Node& caption = m.uiNode("Caption", &panel);
  auto& text = caption.addComponent<host::Text>();
  text.setColor({0, 0, 1, 0.5f});
  host::Node& hidden = m.uiNode("Hidden", &panel);
  auto& hiddenImage = hidden.addComponent<host::Image>();
  hiddenImage.setColor({1, 1, 1, 0.8f});
  hidden.setActive(false);

  const host::SequenceHandle blink = m.owner.start(UiStandby(&panel, UiStandbyType::Blink));
  EXPECT_FLOAT_EQ(image.color().a, 1.0f);
  EXPECT_FLOAT_EQ(text.color().a, 0.5f);
  Frames(m, 10);
  EXPECT_NEAR(image.color().a, 0.5f, 1e-5f);
  EXPECT_NEAR(text.color().a, 0.25f, 1e-5f);
  image.setColor({0, 1, 0, image.color().a});  // another writer's channels survive
  Frames(m, 10);
  EXPECT_NEAR(image.color().a, 0.0f, 1e-6f) << "1 s: every element invisible";
  EXPECT_NEAR(text.color().a, 0.0f, 1e-6f);
  EXPECT_EQ(image.color().g, 1.0f);
  Frames(m, 20);
  EXPECT_NEAR(image.color().a, 1.0f, 1e-5f) << "2 s: visible again";
  EXPECT_NEAR(text.color().a, 0.5f, 1e-5f);

  hidden.setActive(true);  // the lists were taken at the start: this one is not blinked
  Frames(m, 7);
  EXPECT_EQ(hiddenImage.color().a, 0.8f);
  panel.setActive(false);
  m.frame();
  EXPECT_FALSE(blink.running());
  EXPECT_EQ(image.color(), host::Color(0, 1, 0, 1)) << "start alpha back, channels as they are";
  EXPECT_EQ(text.color(), host::Color(0, 0, 1, 0.5f));
}

struct SpectrumCase {
  const char* name;
  bool image;  // a 100 x 100 image coloured red
  bool text;   // a text of font size 32 coloured blue
  float size;
  host::Color color;  // the outline's red, green, blue
};

class SystemFuncUiStandbySpectrum : public ::testing::TestWithParam<SpectrumCase> {};

TEST_P(SystemFuncUiStandbySpectrum, RipplesOutToTheSizeWhileFadingAndIsRemovedAtTheEnd) {
  const SpectrumCase c = GetParam();
  motion_test::UiMotionFixture m{0.5f};
  host::Node& button = m.uiNode("Button");
  button.getComponent<host::UiRect>()->setSizeDelta({100, 100});
  if (c.image) button.addComponent<host::Image>().setColor({1, 0, 0, 1});
  if (c.text) {
    auto& text = button.addComponent<host::Text>();
    text.setColor({0, 0, 1, 1});
    text.setFontSize(32);
  }
  const host::SequenceHandle ripple = m.owner.start(UiStandby(&button, UiStandbyType::Spectrum));
  const host::Outline* outline = button.getComponent<host::Outline>();
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->effectDistance(), host::Vec2(0, 0));
  EXPECT_NEAR(outline->effectColor().a, 0.2f, 1e-6f);
  EXPECT_EQ(host::Vec3(outline->effectColor()), host::Vec3(c.color));

  // The clock runs 0, 0.05, ..., 1.55, then passes pi/2 and the ripple starts again at the edge.
  float widest = 0, faintest = 1;
  for (int step = 1; step <= 31; ++step) {
    m.frame();
    EXPECT_EQ(outline->effectDistance().x, outline->effectDistance().y);
    widest = std::max(widest, outline->effectDistance().x);
    faintest = std::min(faintest, outline->effectColor().a);
  }
  EXPECT_NEAR(widest, c.size, c.size * 1e-3f + 1e-6f);
  EXPECT_LT(faintest, 0.001f);
  m.frame();
  EXPECT_EQ(outline->effectDistance(), host::Vec2(0, 0)) << "a new ripple";
  EXPECT_NEAR(outline->effectColor().a, 0.2f, 1e-6f);

  button.setActive(false);
  m.frame();
  EXPECT_FALSE(ripple.running());
  EXPECT_EQ(button.getComponent<host::Outline>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Shows, SystemFuncUiStandbySpectrum,
    ::testing::Values(SpectrumCase{"Image100", true, false, 20.0f, {1, 0, 0, 1}},
                      SpectrumCase{"Text32", false, true, 6.4f, {0, 0, 1, 1}},
                      SpectrumCase{"TextWinsOverImage", true, true, 6.4f, {0, 0, 1, 1}},
                      SpectrumCase{"Neither", false, false, 0.0f, {0, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The string a Scroll shows with `shown` visible and `rest` transparent.
std::string Reveal(const std::string& shown, const std::string& rest) {
  return "<color=#323232>" + shown + "</color><color=#00000000>" + rest + "</color>";
}

TEST(SystemFuncUiStandbyScroll, RevealsOneUnitPerSlotAndStartsAgainAfterTheWholeString) {
  motion_test::UiMotionFixture m{0.35f};  // 0.035 s steps: clocks 0, 0.035, 0.07, ...
  host::Node& label = m.uiNode("Label");
  auto& text = label.addComponent<host::Text>();
  text.setText("abc");
  text.setRichText(false);
  host::Node& empty = m.uiNode("Empty", &label);
  auto& emptyText = empty.addComponent<host::Text>();

  const host::SequenceHandle scroll = m.owner.start(UiStandby(&label, UiStandbyType::Scroll));
  EXPECT_TRUE(text.richText());
  // Slots floor(clock / 0.05) = 0, 0, 1, 2, 2, 3, 4, 4, 5; four prefixes (0 to 3 characters) a cycle.
  const std::vector<std::string> expected{Reveal("", "abc"),  Reveal("", "abc"), Reveal("a", "bc"),
                                          Reveal("ab", "c"),  Reveal("ab", "c"), Reveal("abc", ""),
                                          Reveal("", "abc"),  Reveal("", "abc"), Reveal("a", "bc")};
  for (std::size_t step = 0; step < expected.size(); ++step) {
    EXPECT_EQ(text.text(), expected[step]) << "step " << step;
    EXPECT_EQ(emptyText.text(), Reveal("", "")) << "step " << step;
    m.frame();
  }
  label.setActive(false);
  m.frame();
  EXPECT_FALSE(scroll.running());
  EXPECT_EQ(text.text(), "abc");
  EXPECT_FALSE(text.richText());
  EXPECT_EQ(emptyText.text(), "");
  EXPECT_TRUE(emptyText.richText());
}

TEST(SystemFuncUiStandbyScroll, ShowsTheFirstTwoCharactersAtClock0Point12) {
  motion_test::UiMotionFixture m{0.4f};  // 0.04 s steps
  host::Node& label = m.uiNode("Label");
  auto& text = label.addComponent<host::Text>();
  text.setText("abc");
  m.owner.start(UiStandby(&label, UiStandbyType::Scroll));
  Frames(m, 3);
  EXPECT_EQ(text.text(), Reveal("ab", "c"));
}

TEST(SystemFuncUiStandbyScroll, CountsUtf16UnitsAndShowsATwoUnitCharacterOnlyWhole) {
  motion_test::UiMotionFixture m{0.7f};  // 0.07 s steps: slots 0, 1, 2, 4
  host::Node& menu = m.uiNode("Menu");
  host::Node& kana = m.uiNode("Kana", &menu);
  auto& sushi = kana.addComponent<host::Text>();
  sushi.setText("寿司");  // two units
  host::Node& emoji = m.uiNode("Emoji", &menu);
  auto& plate = emoji.addComponent<host::Text>();
  plate.setText("🍣a");  // a surrogate pair and one more unit: three units

  m.owner.start(UiStandby(&menu, UiStandbyType::Scroll));
  const std::vector<std::string> sushiSteps{Reveal("", "寿司"), Reveal("寿", "司"), Reveal("寿司", ""),
                                            Reveal("寿", "司")};
  const std::vector<std::string> plateSteps{Reveal("", "🍣a"), Reveal("", "🍣a"), Reveal("🍣", "a"),
                                            Reveal("", "🍣a")};
  for (std::size_t step = 0; step < sushiSteps.size(); ++step) {
    EXPECT_EQ(sushi.text(), sushiSteps[step]) << "step " << step;
    EXPECT_EQ(plate.text(), plateSteps[step]) << "step " << step;
    m.frame();
  }
}

TEST(SystemFuncUiStandbyEdges, ATypeOutsideTheEnumerationLogsItsNumberAndChangesNothing) {
  motion_test::UiMotionFixture m;
  host::Node& panel = m.uiNode("Panel");
  panel.addComponent<host::Image>();
  const host::SequenceHandle idle = m.owner.start(UiStandby(&panel, static_cast<UiStandbyType>(9)));
  EXPECT_TRUE(m.log.contains("UiStandby(Panel (Node), 9)"));
  EXPECT_FALSE(idle.running());
  EXPECT_EQ(panel.getComponent<host::Outline>(), nullptr);
  EXPECT_EQ(panel.localScale(), Vec3(1, 1, 1));
}

}  // namespace
