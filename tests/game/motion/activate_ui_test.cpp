// Entrances and exits of UI nodes: the slides on a 1080 x 1920 screen, a screen resize mid-slide,
// the scales, the turns' directions and half turn, the fade's alphas, long frames, nodes that are
// not UI nodes or sit under an inactive parent, and the log lines.
#include <gtest/gtest.h>

#include <cmath>

#include "game/motion/ui_activate.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "turn_measure.h"
#include "ui_motion_fixture.h"

namespace {

using game::SystemFunc::UiActivate;
using game::SystemFunc::UiActivateType;
using host::Vec3;

// The start lies off the origin, so a slide that wrote its offset as the whole position, instead
// of adding it to the start, fails in both x and y.
constexpr Vec3 kStart{10, 20, 0};

struct SlideCase {
  UiActivateType type;
  Vec3 away;  // where the node stands relative to its start when the slide is all the way out
};

// The panel gets its position in the constructor, before a test starts a sequence, because a slide
// measures from where the node stands at that moment. `m` has to be declared before `panel`, whose
// initialiser already uses it.
class SystemFuncUiSlide : public ::testing::TestWithParam<SlideCase> {
 protected:
  SystemFuncUiSlide() { panel.setLocalPosition(kStart); }
  motion_test::UiMotionFixture m;  // 0.1 s steps
  host::Node& panel = m.uiNode("Panel");
};

TEST_P(SystemFuncUiSlide, AppearEntersFromHalfAScreenAwayAndSnapsToItsStart) {
  // Switched off first, so that the check after the start shows the sequence itself turning the
  // node on within its first step, with no frame run in between.
  panel.setActive(false);
  const host::SequenceHandle enter = m.owner.start(UiActivate(&panel, true, GetParam().type));
  EXPECT_TRUE(panel.activeSelf());
  // Appear stands at start - direction x half x (1 - s): the far side of where an exit goes.
  const Vec3 offset = -GetParam().away;
  // For SlideRight `away` is (540, 0, 0), so the entrance begins at (10 - 540, 20, 0) = (-530, 20,
  // 0). The comparison can be exact because sin(0) is exactly 0.
  EXPECT_EQ(panel.localPosition(), kStart + offset) << "first frame, s = 0";
  // The slide follows sin(time) up to a quarter period, pi/2 or about 1.571 s. Fifteen steps reach
  // 1.5 s, the last multiple of 0.1 s below that. There sin is 0.9975, which leaves a horizontal
  // slide still about 1.35 units short of the start.
  for (int step = 1; step <= 15; ++step) {
    m.frame();
    const Vec3 expected = kStart + offset * (1.0f - std::sin(0.1f * step));
    for (int axis = 0; axis < 3; ++axis) ASSERT_NEAR(panel.localPosition()[axis], expected[axis], 1e-3f) << step;
  }
  // The sixteenth step passes pi/2 and writes the saved start instead of another sine value. That
  // is why the position is compared exactly here and with a tolerance in the loop.
  m.frame();
  EXPECT_FALSE(enter.running());
  EXPECT_EQ(panel.localPosition(), kStart);
}

TEST_P(SystemFuncUiSlide, DisappearLeavesNearlyHalfAScreenThenIsPutBackSwitchedOff) {
  const host::SequenceHandle leave = m.owner.start(UiActivate(&panel, false, GetParam().type));
  // The first step of an exit runs inside the start with s = 0, so nothing has moved yet.
  EXPECT_EQ(panel.localPosition(), kStart);
  for (int step = 1; step <= 15; ++step) m.frame();
  // For SlideRight this is 10 + 540 x 0.9975, about x = 548.65. The node never reaches the full
  // 540, since the next step puts it back.
  const Vec3 expected = kStart + GetParam().away * std::sin(1.5f);  // the last animated frame
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(panel.localPosition()[axis], expected[axis], 1e-3f);
  m.frame();
  EXPECT_FALSE(leave.running());
  EXPECT_FALSE(panel.activeSelf());
  // The position is restored along with the switch-off. Otherwise a later entrance would take the
  // off-screen place as its start, and the panel would drift by half a screen with each exit.
  EXPECT_EQ(panel.localPosition(), kStart);
}

// Half of the 1080 x 1920 screen gives 540 across and 960 up or down. The last argument turns the
// type's text into the test name suffix, which gtest requires to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Directions, SystemFuncUiSlide,
                         ::testing::Values(SlideCase{UiActivateType::SlideRight, {540, 0, 0}},
                                           SlideCase{UiActivateType::SlideLeft, {-540, 0, 0}},
                                           SlideCase{UiActivateType::SlideUp, {0, 960, 0}},
                                           SlideCase{UiActivateType::SlideDown, {0, -960, 0}}),
                         [](const auto& info) { return game::SystemFunc::UiActivateTypeText(info.param.type); });

TEST(SystemFuncUiActivateSlide, AScreenResizeChangesTheOffsetFromTheNextFrameOn) {
  motion_test::UiMotionFixture m;
  host::Node& panel = m.uiNode("Panel");
  panel.setLocalPosition(kStart);
  m.owner.start(UiActivate(&panel, true, UiActivateType::SlideUp));
  EXPECT_EQ(panel.localPosition().y, kStart.y - 960);
  // The half height goes from 960 to 1200 while the slide runs. The first step stood at 20 - 960 =
  // -940; the next gives 20 - 1200 x (1 - 0.0998), about -1060.2, so the panel moves further out
  // although time has advanced. A half height stored at the start would fail here.
  m.ui.engine().app().setScreenSize(1080, 2400);
  m.frame();
  EXPECT_NEAR(panel.localPosition().y, kStart.y - 1200 * (1 - std::sin(0.1f)), 1e-3f);
}

struct GrowCase {
  UiActivateType type;
  // Indexed by axis in the order x, y, z; true means the component grows from zero.
  bool scaled[3];
};

class SystemFuncUiGrow : public ::testing::TestWithParam<GrowCase> {};

TEST_P(SystemFuncUiGrow, AppearGrowsTheChosenComponentsFromZeroAndKeepsTheOthers) {
  motion_test::UiMotionFixture m;
  host::Node& card = m.uiNode("Card");
  // Three different components, none of them 1, so that mixing up axes or growing towards a unit
  // scale instead of the node's own scale shows up.
  const Vec3 start{2, 3, 4};
  card.setLocalScale(start);
  const host::SequenceHandle grow = m.owner.start(UiActivate(&card, true, GetParam().type));
  // Each pass checks first and runs a frame afterwards, so step 0 sees the state left by the
  // start. The frame after the check of step 15 is the sixteenth, which ends the sequence.
  for (int step = 0; step <= 15; ++step) {
    const float s = std::sin(0.1f * step);
    for (int axis = 0; axis < 3; ++axis) {
      if (GetParam().scaled[axis])
        ASSERT_NEAR(card.localScale()[axis], start[axis] * s, 1e-5f) << "step " << step;
      else
        ASSERT_EQ(card.localScale()[axis], start[axis]) << "step " << step;
    }
    m.frame();
  }
  EXPECT_FALSE(grow.running());
  EXPECT_EQ(card.localScale(), start);
}

INSTANTIATE_TEST_SUITE_P(Types, SystemFuncUiGrow,
                         ::testing::Values(GrowCase{UiActivateType::Scale, {true, true, true}},
                                           GrowCase{UiActivateType::ScaleWidth, {true, false, false}},
                                           GrowCase{UiActivateType::ScaleHeight, {false, true, false}}),
                         [](const auto& info) { return game::SystemFunc::UiActivateTypeText(info.param.type); });

struct TurnCase {
  UiActivateType type;
  // Passed on as the second argument of UiActivate: true for an appearance, false for a
  // disappearance.
  bool query;
  float degreesAtQuarterSine;  // the angle from the start rotation when sin(time) = 0.25, in -180..180
};

class SystemFuncUiTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SystemFuncUiTurn, TurnsOnceInItsDirectionAndEndsAtTheStartRotation) {
  const TurnCase c = GetParam();
  // The fixture's argument times 0.1 s is the step length, so this gives one step of asin(0.25),
  // about 0.2527 s. A quarter is chosen because at one half both directions would stand at 180
  // degrees and could not be told apart.
  motion_test::UiMotionFixture m{std::asin(0.25f) / 0.1f};  // one step reaches sin(time) = 0.25
  host::Node& wheel = m.uiNode("Wheel");
  // A start of 30 degrees about Z shows that the turn is added to the node's own rotation. With an
  // identity start, a turn that overwrote it would pass.
  const host::Quat start = host::eulerToQuat(Vec3{0, 0, 30});
  wheel.setLocalRotation(start);
  const host::SequenceHandle turn = m.owner.start(UiActivate(&wheel, c.query, c.type));
  m.frame();
  EXPECT_NEAR(motion_test::TurnAbout(start, wheel.localRotation(), 2), c.degreesAtQuarterSine, 1e-2f);
  while (turn.running()) m.frame();
  EXPECT_EQ(wheel.localRotation(), start);
}

// Rotate appears from +360 (at s = 0.25: +270, that is -90) and leaves towards -360 (-90); RotateBack
// mirrors both.
INSTANTIATE_TEST_SUITE_P(Directions, SystemFuncUiTurn,
                         ::testing::Values(TurnCase{UiActivateType::Rotate, true, -90.0f},
                                           TurnCase{UiActivateType::Rotate, false, -90.0f},
                                           TurnCase{UiActivateType::RotateBack, true, 90.0f},
                                           TurnCase{UiActivateType::RotateBack, false, 90.0f}));

TEST(SystemFuncUiActivateRotate, StandsHalfWayRoundWhenTheSineIsOneHalf) {
  motion_test::UiMotionFixture m{std::asin(0.5f) / 0.1f};
  host::Node& wheel = m.uiNode("Wheel");
  m.owner.start(UiActivate(&wheel, true, UiActivateType::Rotate));
  m.frame();
  const host::Quat relative = wheel.localRotation();
  // Here 360 x (1 - 0.5) = 180 degrees remain. A half turn about Z has |z| = sin(90) = 1 and w =
  // cos(90) = 0. The sign of z is dropped because a quaternion and its negative describe the same
  // rotation.
  EXPECT_NEAR(std::abs(relative.z), 1.0f, 1e-5f) << "+180 degrees about Z";
  EXPECT_NEAR(relative.w, 0.0f, 1e-5f);
}

TEST(SystemFuncUiActivateTransparent, AppearFadesEachElementInToItsOwnAlphaInOneSecond) {
  motion_test::UiMotionFixture m{0.5f};  // 0.05 s steps
  host::Node& panel = m.uiNode("Panel");
  auto& image = panel.addComponent<host::Image>();
  image.setColor({1, 0, 0, 1});
  host::Node& caption = m.uiNode("Caption", &panel);
  auto& text = caption.addComponent<host::Text>();
  // An alpha below 1 on a child shows that each element is scaled from its own value: halfway
  // through, 0.6 gives 0.3 while the panel's image has 0.5. A shared alpha would fail one of the
  // two.
  text.setColor({0, 0, 1, 0.6f});
  const host::SequenceHandle fade = m.owner.start(UiActivate(&panel, true, UiActivateType::Transparent));
  EXPECT_EQ(image.color().a, 0.0f);
  EXPECT_EQ(text.color().a, 0.0f);
  for (int frame = 0; frame < 10; ++frame) m.frame();
  EXPECT_NEAR(image.color().a, 0.5f, 1e-5f) << "0.5 s: half the start alpha";
  EXPECT_NEAR(text.color().a, 0.3f, 1e-5f);
  while (fade.running()) m.frame();
  EXPECT_EQ(image.color(), host::Color(1, 0, 0, 1));
  EXPECT_EQ(text.color(), host::Color(0, 0, 1, 0.6f));
}

TEST(SystemFuncUiActivateTransparent, DisappearEndsSwitchedOffWithEveryAlphaBack) {
  motion_test::UiMotionFixture m{0.5f};
  host::Node& panel = m.uiNode("Panel");
  auto& image = panel.addComponent<host::Image>();
  image.setColor({1, 1, 1, 0.8f});
  const host::SequenceHandle fade = m.owner.start(UiActivate(&panel, false, UiActivateType::Transparent));
  for (int frame = 0; frame < 10; ++frame) m.frame();
  // Halfway out, 0.8 x (1 - 0.5) = 0.4.
  EXPECT_NEAR(image.color().a, 0.4f, 1e-5f);
  // Starts at ten because those frames have already run, so the bounds below apply to the whole
  // fade.
  int frames = 10;
  while (fade.running()) {
    m.frame();
    ++frames;
  }
  // 20 animated steps of 0.05 s, the first inside the start (21 if the summed clock falls a hair
  // short of 1), then the final step.
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 21);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(image.color().a, 0.8f);
}

TEST(SystemFuncUiActivateTransparent, AnAppearOfANodeThatWasOffGathersNothingAndShowsItsOwnColours) {
  motion_test::UiMotionFixture m{0.5f};
  host::Node& panel = m.uiNode("Panel");
  auto& image = panel.addComponent<host::Image>();
  image.setColor({1, 1, 1, 0.8f});
  panel.setActive(false);
  const host::SequenceHandle fade = m.owner.start(UiActivate(&panel, true, UiActivateType::Transparent));
  EXPECT_TRUE(panel.activeSelf());
  // The alpha is not set to 0 in the first step, unlike for a panel that was already on. The
  // elements keep their colours for the whole fade, and just the time passes.
  EXPECT_EQ(image.color().a, 0.8f);
  // Nineteen frames of 0.05 s come to 0.95 s, just under the second. The next loop allows up to
  // three more for rounding in the summed time, and its limit keeps a fade that does not end from
  // hanging the test.
  for (int frame = 0; frame < 19; ++frame) m.frame();
  EXPECT_TRUE(fade.running()) << "still lasts its second";
  for (int frame = 0; frame < 3 && fade.running(); ++frame) m.frame();
  EXPECT_FALSE(fade.running());
  EXPECT_EQ(image.color().a, 0.8f);
}

TEST(SystemFuncUiActivateEdges, AFrameLongerThanTheDurationAnimatesOnceThenWritesBack) {
  motion_test::UiMotionFixture m{20.0f};  // 2 s steps
  host::Node& panel = m.uiNode("Panel");
  panel.setLocalScale(Vec3{2, 2, 2});
  const host::SequenceHandle grow = m.owner.start(UiActivate(&panel, true, UiActivateType::Scale));
  // The start still shows s = 0, however long the step is. The single 2 s frame then passes the
  // end at about 1.571 s and restores the scale without an animated step in between.
  EXPECT_EQ(panel.localScale(), Vec3(0, 0, 0));
  m.frame();
  EXPECT_FALSE(grow.running());
  EXPECT_EQ(panel.localScale(), Vec3(2, 2, 2));
}

TEST(SystemFuncUiActivateEdges, ANodeWithoutAUiRectIsLeftAloneButCanStillFade) {
  motion_test::UiMotionFixture m;
  host::Node& plain = m.ui.engine().scene().createNode("Plain", m.ui.root);
  plain.setActive(false);
  const host::SequenceHandle slide = m.owner.start(UiActivate(&plain, true, UiActivateType::SlideUp));
  EXPECT_TRUE(m.log.contains("UiActivate(Plain (Node), True, SlideUp)"));
  EXPECT_FALSE(slide.running());
  // The node is refused before it is switched on, yet the log line is already written. The fade
  // needs no rect and so accepts the same node.
  EXPECT_FALSE(plain.activeSelf()) << "not switched on";
  const host::SequenceHandle fade = m.owner.start(UiActivate(&plain, true, UiActivateType::Transparent));
  EXPECT_TRUE(fade.running());
  EXPECT_TRUE(plain.activeSelf());
}

TEST(SystemFuncUiActivateEdges, AppearUnderAnInactiveParentWritesBackAndEndsButStaysOn) {
  motion_test::UiMotionFixture m;
  host::Node& menu = m.uiNode("Menu");
  host::Node& item = m.uiNode("Item", &menu);
  item.setLocalPosition(kStart);
  item.setActive(false);
  menu.setActive(false);
  const host::SequenceHandle slide = m.owner.start(UiActivate(&item, true, UiActivateType::SlideLeft));
  EXPECT_FALSE(slide.running());
  EXPECT_TRUE(item.activeSelf());
  // SlideLeft enters from x = 10 + 540 = 550. Without the write-back the item would stand there
  // when its menu is next switched on, as no sequence is left to bring it in.
  EXPECT_EQ(item.localPosition(), kStart);
}

TEST(SystemFuncUiActivateEdges, ATypeOutsideTheEnumerationLogsItsNumberAndChangesNothing) {
  motion_test::UiMotionFixture m;
  host::Node& panel = m.uiNode("Panel");
  // Switched off beforehand, so that an unknown type handled like a normal appearance would be
  // seen turning the node on.
  panel.setActive(false);
  const host::SequenceHandle odd = m.owner.start(UiActivate(&panel, true, static_cast<UiActivateType>(12)));
  EXPECT_TRUE(m.log.contains("UiActivate(Panel (Node), True, 12)"));
  EXPECT_FALSE(odd.running());
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
