// Node queries, conversions and Bezier curves of the motion library.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/motion/bezier.h"
#include "game/motion/node_queries.h"
#include "game/motion/value_conversions.h"
#include "motion_fixture.h"

namespace {

using namespace game::SystemFunc;
using host::Vec3;

struct SystemFuncQueries : ::testing::Test {
  motion_test::MotionFixture m;
};

TEST_F(SystemFuncQueries, ActiveCheckNeedsAnExistingNodeActiveUpTheWholeChain) {
  host::Node& parent = m.node("Parent");
  host::Node& child = m.node("Child", &parent);
  host::Node& doomed = m.node("Doomed");
  EXPECT_TRUE(ActiveCheck(&child));
  parent.setActive(false);
  // The child's own flag stays true while its parent is off, so a check of that flag alone would
  // give the wrong answer.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(ActiveCheck(&child));
  EXPECT_FALSE(ActiveCheck(nullptr));

  // Taken before the destruction, because `doomed` is a plain reference and must not be touched
  // once the node is gone. The ref can still be asked afterwards.
  const host::NodeRef doomedRef = &doomed;
  m.scene().destroy(doomed);
  m.frame();
  EXPECT_FALSE(ActiveCheck(doomedRef));
}

TEST_F(SystemFuncQueries, GetAllObjectsDropsOnlyTheExactHostHideFlagValues) {
  host::Node& plain = m.node("Plain");
  host::Node& inactive = m.node("Inactive");
  inactive.setActive(false);
  host::Node& notEditable = m.node("NotEditable");
  notEditable.setHideFlags(8);
  host::Node& hidden = m.node("HiddenNeverSaved");
  hidden.setHideFlags(61);
  host::Node& notEditablePlus = m.node("NotEditableAndHidden");
  // The value 9 contains the 8 that is dropped on its own, yet this node is kept. The flags are
  // compared for equality with 8 and 61; a bit test would drop this one as well.
  notEditablePlus.setHideFlags(8 | 1);
  host::Node& underHidden = m.node("UnderHidden", &hidden);
  host::Node& prototype = m.scene().createPrototype("Prototype");

  const std::vector<host::Node*> all = GetAllObjects();
  auto has = [&](const host::Node& n) { return std::find(all.begin(), all.end(), &n) != all.end(); };
  EXPECT_TRUE(has(plain));
  EXPECT_TRUE(has(inactive));
  EXPECT_TRUE(has(notEditablePlus));
  EXPECT_TRUE(has(underHidden)) << "a child is judged by its own flags";
  EXPECT_TRUE(has(prototype));
  EXPECT_FALSE(has(notEditable));
  EXPECT_FALSE(has(hidden));
  // The expected list is the scene's own list without the two dropped nodes. Comparing whole
  // vectors also catches a wrong order, a duplicate, or the loss of a node not named here, such as
  // the fixture's owner.
  EXPECT_EQ(all, [&] {
    std::vector<host::Node*> expected = m.scene().allNodes();
    std::erase(expected, &notEditable);
    std::erase(expected, &hidden);
    return expected;
  }()) << "the host's order is kept";
}

TEST_F(SystemFuncQueries, GetAllChildrenListsTheActiveSubtreeBelowTheTarget) {
  host::Node& root = m.node("Root");
  host::Node& a = m.node("A", &root);
  host::Node& a1 = m.node("A1", &a);
  host::Node& off = m.node("Off", &root);
  m.node("UnderOff", &off);
  host::Node& b = m.node("B", &root);
  off.setActive(false);

  // Each node comes before its own children, and siblings follow in creation order. The target is
  // not listed. Under `off` the walk stops, so UnderOff is missing although its own flag is on.
  EXPECT_EQ(GetAllChildren(root), (std::vector<host::Node*>{&a, &a1, &b}));
  EXPECT_TRUE(GetAllChildren(a1).empty());
  root.setActive(false);
  EXPECT_TRUE(GetAllChildren(root).empty());
}

// The result reads as hours.minutes, not as a fraction of an hour: 5400 s is 1 h 30 min and gives
// 1.3, not 1.5. 3725 s is 1 h 2 min 5 s and gives 1.02. Negative times are cut towards zero, so
// -3725 gives -1.02 and not -1.03, and hours run on past a day: 86460 s gives 24.01.
TEST(SystemFuncCalculateTime, HoursBeforeThePointMinutesAfterSecondsDropped) {
  struct Case {
    float seconds;
    float expected;
  };
  for (const Case c : {Case{5400, 1.3f}, Case{3725, 1.02f}, Case{59.9f, 0}, Case{-3725, -1.02f}, Case{3599.9f, 0.59f},
                       Case{0, 0}, Case{86400 + 60, 24.01f}})
    EXPECT_FLOAT_EQ(CalculateTime(c.seconds), c.expected) << c.seconds << " s";
}

struct BezierCase {
  const char* what;
  std::vector<Vec3> points;
  float t;
  Vec3 expected;
};

// For three points the weights are (1-t)^2, 2t(1-t) and t^2. At 0.25 they are 0.5625, 0.375 and
// 0.0625, so the arch gives x = 0.375 + 2 x 0.0625 = 0.5 and y = 2 x 0.375 = 0.75. `t` is not
// clamped: on the line at 2 the weights are -1 and 2, which gives x = -1 + 4 = 3.
TEST(SystemFuncBezier, PointInBernsteinForm) {
  const std::vector<Vec3> arch{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
  const std::vector<BezierCase> cases{
      {"arch at 0.5", arch, 0.5f, {1, 1, 0}},
      {"arch at 0 is the first point", arch, 0.0f, {0, 0, 0}},
      {"arch at 1 is the last point", arch, 1.0f, {2, 0, 0}},
      {"arch at 0.25", arch, 0.25f, {0.5f, 0.75f, 0}},
      {"cubic at 0.5", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 0.5f, {0.5f, 0.75f, 0}},
      {"single point at 0.3", {{4, 5, 6}}, 0.3f, {4, 5, 6}},
      {"single point at -7", {{4, 5, 6}}, -7.0f, {4, 5, 6}},
      {"no points", {}, 0.5f, {0, 0, 0}},
      {"line at 0.25", {{0, 0, 0}, {4, 0, 8}}, 0.25f, {1, 0, 2}},
      {"line extrapolated at 2", {{1, 1, 1}, {2, 3, 1}}, 2.0f, {3, 5, 1}},
      {"line extrapolated at -1", {{1, 1, 1}, {2, 3, 1}}, -1.0f, {0, -1, 1}},
  };
  for (const BezierCase& c : cases) {
    const Vec3 p = BezierPoint(c.points, c.t);
    EXPECT_NEAR(p.x, c.expected.x, 1e-6f) << c.what;
    EXPECT_NEAR(p.y, c.expected.y, 1e-6f) << c.what;
    EXPECT_NEAR(p.z, c.expected.z, 1e-6f) << c.what;
  }
}

// With 1000 points at t = 0.5 the middle binomial coefficient is far above the float range and
// 0.5^999 far below it. Computing the two separately in float would give infinity, zero or NaN,
// though their product is an ordinary number.
TEST(SystemFuncBezier, ManyControlPointsKeepTheCurveOnItsPoints) {
  // Evenly spaced points on a line give the line itself, and equal points that point: the
  // Bernstein weights sum to one for every degree, 64 points and more included.
  for (const std::size_t count : {63, 64, 65, 100, 200, 1000}) {
    std::vector<Vec3> line, same(count, Vec3{2, -1, 3});
    for (std::size_t i = 0; i < count; ++i) line.push_back({static_cast<float>(i), 0, 0});
    const float last = static_cast<float>(count - 1);
    for (const float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
      SCOPED_TRACE(std::to_string(count) + " points at " + std::to_string(t));
      // Point i stands at x = i, so the curve passes last x t: with 65 points at 0.3 that is 64 x
      // 0.3 = 19.2. The tolerance grows with the length, since rounding errors scale with the
      // coordinates.
      EXPECT_NEAR(BezierPoint(line, t).x, last * t, 1e-3f * last);
      const Vec3 p = BezierPoint(same, t);
      EXPECT_NEAR(p.x, 2, 1e-4f);
      EXPECT_NEAR(p.y, -1, 1e-4f);
      EXPECT_NEAR(p.z, 3, 1e-4f);
    }
  }
}

TEST(SystemFuncBezier, LengthIsThePolylineOfEqualParameterSteps) {
  const std::vector<Vec3> line{{0, 0, 0}, {3, 0, 0}};
  // On a straight line the number of steps does not matter: a hundred pieces of 0.03 add up to 3
  // apart from rounding. A step count of zero or below gives 0 rather than a division by zero.
  EXPECT_NEAR(BezierLength(line, 100), 3.0f, 1e-5f);
  EXPECT_EQ(BezierLength(line, 0), 0.0f);
  EXPECT_EQ(BezierLength(line, -5), 0.0f);

  // One step is the chord from the first to the last point; more steps approach the arc from below.
  const std::vector<Vec3> arch{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
  EXPECT_FLOAT_EQ(BezierLength(arch, 1), 2.0f);
  // Two steps: (0,0,0) -> (1,1,0) -> (2,0,0).
  EXPECT_FLOAT_EQ(BezierLength(arch, 2), 2.0f * std::sqrt(2.0f));
  // The arc length of this parabola, (sqrt(5) + asinh(2) / 2), is about 2.9579.
  const float arc = std::sqrt(5.0f) + std::asinh(2.0f) / 2.0f;
  EXPECT_LT(BezierLength(arch, 100), arc);
  EXPECT_NEAR(BezierLength(arch, 100), arc, 1e-3f);
}

}  // namespace

namespace {

// Two hex digits make one channel, divided by 255: d9 is 217, e0 is 224 and 21 is 33. Upper and
// lower case both work, and six digits give an alpha of 1. The refused codes are an empty one, one
// without the #, one with five digits and one with letters beyond f; they give alpha 0.
TEST(SystemFuncColorConvert, ReadsColourCodesAndGivesTransparentBlackOtherwise) {
  using game::SystemFunc::ColorConvert;
  struct Case {
    const char* code;
    host::Color expected;
  };
  for (const Case& c : {Case{"#d9e021", {217 / 255.0f, 224 / 255.0f, 33 / 255.0f, 1}},
                        Case{"#ED1C24", {237 / 255.0f, 28 / 255.0f, 36 / 255.0f, 1}},
                        Case{"", {0, 0, 0, 0}},
                        Case{"d9e021", {0, 0, 0, 0}},
                        Case{"#d9e02", {0, 0, 0, 0}},
                        Case{"#gggggg", {0, 0, 0, 0}}}) {
    const host::Color got = ColorConvert(c.code);
    for (int channel = 0; channel < 4; ++channel)
      EXPECT_FLOAT_EQ(got[channel], c.expected[channel]) << '"' << c.code << "\" channel " << channel;
  }
}

}  // namespace
