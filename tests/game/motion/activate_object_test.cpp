// Entrances and exits of scene nodes: the scale per frame by type, the clamp to pi/2 and the final
// snap, long frames, inactive nodes and parents, and the log lines.
#include <gtest/gtest.h>

#include <cmath>

#include "game/motion/object_activate.h"
#include "motion_fixture.h"

namespace {

using game::SystemFunc::ObjectActivate;
using game::SystemFunc::ObjectActivateType;
using host::Vec3;

constexpr Vec3 kScale{2, 3, 4};

struct ScaleCase {
  ObjectActivateType type;
  bool animated[3];  // the components the type scales
};

class SystemFuncObjectActivate : public ::testing::TestWithParam<ScaleCase> {
 protected:
  SystemFuncObjectActivate() { box.setLocalScale(kScale); }

  // Expects every component: the animated ones at kScale x f, the others exactly at kScale.
  void expectScaled(float f, const char* when) const {
    for (int axis = 0; axis < 3; ++axis) {
      if (GetParam().animated[axis])
        EXPECT_NEAR(box.localScale()[axis], kScale[axis] * f, 1e-5f) << when << ", axis " << axis;
      else
        EXPECT_EQ(box.localScale()[axis], kScale[axis]) << when << ", axis " << axis;
    }
  }

  motion_test::MotionFixture m{0.1f};
  host::Node& box = m.node("Box");
};

TEST_P(SystemFuncObjectActivate, AppearGrowsFromZeroAndSnapsToTheScaleAfterHalfPiSeconds) {
  box.setActive(false);
  const host::SequenceHandle appear = m.owner.start(ObjectActivate(&box, true, GetParam().type));
  EXPECT_TRUE(box.activeSelf()) << "switched on in the first step";
  expectScaled(0.0f, "first frame");
  // time = 0, 0.1, ..., 1.5 animate; then time is clamped to pi/2 and the final step follows.
  for (int step = 1; step <= 15; ++step) {
    m.frame();
    expectScaled(std::sin(0.1f * step), "animated step");
    ASSERT_TRUE(appear.running());
  }
  m.frame();
  EXPECT_FALSE(appear.running());
  EXPECT_EQ(box.localScale(), kScale) << "exactly the start scale";
}

TEST_P(SystemFuncObjectActivate, DisappearShrinksThenSwitchesOffAtItsStartScale) {
  const host::SequenceHandle disappear = m.owner.start(ObjectActivate(&box, false, GetParam().type));
  expectScaled(1.0f, "first frame");
  for (int step = 1; step <= 15; ++step) {
    m.frame();
    expectScaled(1.0f - std::sin(0.1f * step), "animated step");
  }
  m.frame();
  EXPECT_FALSE(disappear.running());
  EXPECT_FALSE(box.activeSelf());
  EXPECT_EQ(box.localScale(), kScale) << "a later appear grows to the right size";
}

INSTANTIATE_TEST_SUITE_P(Types, SystemFuncObjectActivate,
                         ::testing::Values(ScaleCase{ObjectActivateType::Scale, {true, true, true}},
                                           ScaleCase{ObjectActivateType::ScaleX, {true, false, false}},
                                           ScaleCase{ObjectActivateType::ScaleY, {false, true, false}},
                                           ScaleCase{ObjectActivateType::ScaleZ, {false, false, true}}),
                         [](const auto& info) { return game::SystemFunc::ObjectActivateTypeText(info.param.type); });

TEST(SystemFuncObjectActivateEdges, AFrameLongerThanHalfPiAnimatesOnceThenSnaps) {
  motion_test::MotionFixture m{2.0f};
  host::Node& box = m.node("Box");
  box.setLocalScale(kScale);
  box.setActive(false);
  const host::SequenceHandle appear = m.owner.start(ObjectActivate(&box, true, ObjectActivateType::Scale));
  EXPECT_EQ(box.localScale(), Vec3(0, 0, 0));
  m.frame();
  EXPECT_FALSE(appear.running());
  EXPECT_EQ(box.localScale(), kScale);
}

TEST(SystemFuncObjectActivateEdges, DisappearOfAnInactiveNodeEndsAtOnceSwitchedOffAtItsScale) {
  motion_test::MotionFixture m;
  host::Node& box = m.node("Box");
  box.setLocalScale(kScale);
  box.setActive(false);
  const host::SequenceHandle disappear = m.owner.start(ObjectActivate(&box, false, ObjectActivateType::Scale));
  EXPECT_FALSE(disappear.running());
  EXPECT_FALSE(box.activeSelf());
  EXPECT_EQ(box.localScale(), kScale);
}

TEST(SystemFuncObjectActivateEdges, AppearUnderAnInactiveParentEndsAtOnceButStaysSwitchedOn) {
  motion_test::MotionFixture m;
  host::Node& shelf = m.node("Shelf");
  host::Node& box = m.node("Box", &shelf);
  box.setLocalScale(kScale);
  box.setActive(false);
  shelf.setActive(false);
  const host::SequenceHandle appear = m.owner.start(ObjectActivate(&box, true, ObjectActivateType::ScaleY));
  EXPECT_FALSE(appear.running());
  EXPECT_TRUE(box.activeSelf());
  EXPECT_EQ(box.localScale(), kScale);
}

TEST(SystemFuncObjectActivateEdges, ADisappearStartedDuringAnAppearRestoresThePartlyGrownScale) {
  motion_test::MotionFixture m;
  host::Node& box = m.node("Box");
  box.setLocalScale(kScale);
  box.setActive(false);
  m.owner.start(ObjectActivate(&box, true, ObjectActivateType::Scale));
  for (int frame = 0; frame < 5; ++frame) m.frame();
  const Vec3 partly = box.localScale();
  const host::SequenceHandle disappear = m.owner.start(ObjectActivate(&box, false, ObjectActivateType::Scale));
  while (disappear.running()) m.frame();
  EXPECT_FALSE(box.activeSelf());
  EXPECT_EQ(box.localScale(), partly);
}

TEST(SystemFuncObjectActivateEdges, LogsItsArgumentsAndIgnoresATypeOutsideTheEnumeration) {
  motion_test::MotionFixture m;
  host::Node& box = m.node("Box");
  box.setLocalScale(kScale);
  box.setActive(false);
  m.owner.start(ObjectActivate(&box, true, ObjectActivateType::ScaleZ));
  EXPECT_TRUE(m.log.contains("ObjectActivate(Box (Node), True, ScaleZ)"));

  host::Node& other = m.node("Other");
  other.setActive(false);
  const host::SequenceHandle odd = m.owner.start(ObjectActivate(&other, true, static_cast<ObjectActivateType>(4)));
  EXPECT_TRUE(m.log.contains("ObjectActivate(Other (Node), True, 4)"));
  EXPECT_FALSE(odd.running());
  EXPECT_FALSE(other.activeSelf()) << "not switched on";
}

}  // namespace
