// Gauge and colour changes spread over time, by increments on the current value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/motion/ui_tweens.h"
#include "motion_fixture.h"

namespace {

using namespace game::SystemFunc;

struct BarCase {
  const char* what;
  float startFill, value, time;
  std::vector<float> fillAfterStep;  // the last entry is the fill after the step that ends it
};

struct SystemFuncUiTweens : ::testing::Test {
  motion_test::MotionFixture m{0.1f};
};

TEST_F(SystemFuncUiTweens, BarChangeAddsFrameSharesAndTheImageClamps) {
  const std::vector<BarCase> cases{
      {"a quarter over 0.25 s", 0, 0.25f, 0.25f, {0.1f, 0.2f, 0.25f, 0.25f}},
      {"from 0.9 the fill stops at 1", 0.9f, 0.25f, 0.25f, {1, 1, 1, 1}},
      {"0.2 s: a third step adds nothing", 0, 0.2f, 0.2f, {0.1f, 0.2f, 0.2f, 0.2f}},
      {"draining below 0 stops at 0", 0.1f, -0.25f, 0.25f, {0, 0, 0, 0}},
  };
  for (const BarCase& c : cases) {
    auto& gage = m.node("Gage").addComponent<host::Image>();
    gage.setFillAmount(c.startFill);
    const host::SequenceHandle h = m.owner.start(BarChange(&gage, c.value, c.time));
    for (std::size_t step = 0; step < c.fillAfterStep.size(); ++step) {
      if (step > 0) m.frame();
      EXPECT_NEAR(gage.fillAmount(), c.fillAfterStep[step], 1e-6f) << c.what << ", step " << step + 1;
      EXPECT_EQ(h.running(), step + 1 < c.fillAfterStep.size()) << c.what << ", step " << step + 1;
    }
  }
}

TEST_F(SystemFuncUiTweens, ChangesAddUpWithOtherWritesToTheSameGauge) {
  auto& slider = m.node("Gage").addComponent<host::Slider>();
  slider.setMaxValue(10);
  m.owner.start(GageChange(&slider, 2, 0.2f));
  m.owner.start(GageChange(&slider, 1, 0.2f));
  EXPECT_NEAR(slider.value(), 1.5f, 1e-6f);
  slider.setValue(slider.value() + 5);  // someone else's write survives
  m.frame();
  m.frame();
  m.frame();
  EXPECT_NEAR(slider.value(), 8, 1e-5f);
  m.owner.start(GageChange(&slider, 5, 0.1f));
  EXPECT_EQ(slider.value(), 10) << "the slider clamps to its range";
}

TEST_F(SystemFuncUiTweens, ColourFadesEndOnTheTargetColour) {
  auto& label = m.node("Money").addComponent<host::Text>();
  label.setColor({1, 0, 0, 1});
  auto& coin = m.node("Coin").addComponent<host::Image>();
  const host::SequenceHandle text = m.owner.start(TextColoring(&label, {0, 0, 1, 0}, 0.4f));
  const host::SequenceHandle image = m.owner.start(ImageColoring(&coin, {0.5f, 2, 0, 0.5f}, 0.4f));
  m.frame();
  EXPECT_NEAR(label.color().r, 0.5f, 1e-6f);
  EXPECT_NEAR(label.color().b, 0.5f, 1e-6f);
  EXPECT_NEAR(label.color().a, 0.5f, 1e-6f);
  for (int i = 0; i < 4; ++i) m.frame();
  EXPECT_FALSE(text.running());
  EXPECT_FALSE(image.running());
  for (int c = 0; c < 4; ++c) {
    EXPECT_NEAR(label.color()[c], host::Color(0, 0, 1, 0)[c], 1e-6f) << c;
    EXPECT_NEAR(coin.color()[c], host::Color(0.5f, 2, 0, 0.5f)[c], 1e-6f) << "not clamped; channel " << c;
  }
}

TEST_F(SystemFuncUiTweens, AChangeWithNoTimeToSpreadOverIsMadeWholeInTheFirstStep) {
  for (const float time : {0.0f, -0.5f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    SCOPED_TRACE(time);
    auto& bar = m.node("Bar").addComponent<host::Image>();
    bar.setFillAmount(0.25f);
    auto& slider = m.node("Gage").addComponent<host::Slider>();
    slider.setMaxValue(10);
    auto& label = m.node("Money").addComponent<host::Text>();
    label.setColor({1, 0, 0, 1});
    auto& coin = m.node("Coin").addComponent<host::Image>();
    const host::SequenceHandle handles[] = {
        m.owner.start(BarChange(&bar, 0.5f, time)), m.owner.start(GageChange(&slider, 3, time)),
        m.owner.start(TextColoring(&label, {0, 0, 1, 0}, time)),
        m.owner.start(ImageColoring(&coin, {0.5f, 2, 0, 0.5f}, time))};
    for (const host::SequenceHandle& h : handles) EXPECT_FALSE(h.running());
    m.frame();
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(slider.value(), 3);
    EXPECT_EQ(label.color(), host::Color(0, 0, 1, 0));
    EXPECT_EQ(coin.color(), host::Color(0.5f, 2, 0, 0.5f));
  }
}

TEST_F(SystemFuncUiTweens, LogTheirArgumentsInTheFirstStep) {
  auto& bar = m.node("Gage").addComponent<host::Image>();
  auto& slider = m.node("Tention").addComponent<host::Slider>();
  auto& label = m.node("Money").addComponent<host::Text>();
  host::Sequence pending = BarChange(&bar, 0.25f, 0.5f);
  EXPECT_TRUE(m.log.lines().empty()) << "nothing happens before the start";
  m.owner.start(std::move(pending));
  m.owner.start(GageChange(&slider, -1, 2));
  m.owner.start(TextColoring(&label, {1, 1, 1, 0}, 0.5f));
  m.owner.start(ImageColoring(&bar, {0.2f, 0.4f, 0.6f, 0.8f}, 1));
  EXPECT_EQ(m.log.lines(), (std::vector<std::string>{"BarChange(Gage (Image), 0.25, 0.5)",
                                                      "GageChange(Tention (Slider), -1, 2)",
                                                      "TextColoring(Money (Text), RGBA(1.000, 1.000, 1.000, 0.000), 0.5)",
                                                      "ImageColoring(Gage (Image), RGBA(0.200, 0.400, 0.600, 0.800), 1)"}));
}

}  // namespace
