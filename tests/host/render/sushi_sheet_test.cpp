// The contact sheet of the six sushi kinds (`--scene SushiSheet`, 960 x 540): each kind shows its
// own colours on its board, and the colours that tell a kind apart show nowhere else. A kind drawn
// as another one, a missing part (nori, topping, stripes, tail) or a mesh that fails to draw moves
// these counts. The colour tests are loose bands of hue, not exact values, so that changes in the
// light keep them while a wrong material or a missing mesh breaks them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "offscreen_run.h"

namespace {

using Rgb = std::array<int, 3>;
using ColourTest = std::function<bool(Rgb)>;

// The colour families the kinds are told apart by.
bool nori(Rgb c) { return c[0] < 70 && c[1] < 80 && c[2] < 75; }
bool rice(Rgb c) { return c[0] > 215 && c[1] > 210 && c[2] > 195; }
bool eggYellow(Rgb c) { return c[0] > 190 && c[1] > 150 && c[2] < 110 && c[0] - c[1] < 70; }
bool mackerelBlue(Rgb c) { return c[2] > 150 && c[2] > c[0] + 25 && c[0] > 60; }
bool orange(Rgb c) { return c[0] > 190 && c[1] > 70 && c[1] < 175 && c[2] < 120 && c[0] - c[1] > 60; }
bool tunaRed(Rgb c) { return c[0] > 150 && c[1] < 100 && c[2] > c[1] + 15; }

struct Cell {
  const char* kind;
  int x0, y0, x1, y1;  // screen pixels, origin at the top left as in the picture
};
// Far row: Roll, Egg, Mackerel; near row: Shrimp, Gunkan, Tuna (each board's upper part, where
// its piece stands).
constexpr Cell kCells[] = {{"Roll", 185, 110, 365, 235},    {"Egg", 395, 110, 575, 235},
                           {"Mackerel", 600, 110, 780, 235}, {"Shrimp", 120, 280, 350, 410},
                           {"Gunkan", 380, 280, 590, 410},   {"Tuna", 625, 280, 850, 410}};

// Board and counter edges in full light can touch a colour band at a few pixels.
constexpr int kStray = 150;

int count(const test::Screenshot& shot, const Cell& cell, const ColourTest& test) {
  int n = 0;
  for (int y = cell.y0; y < cell.y1; ++y)
    for (int x = cell.x0; x < cell.x1; ++x) n += test(shot.at(x, shot.height - 1 - y));
  return n;
}

class SushiSheet : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    shot_ = new test::Screenshot(test::renderOffscreen(3, {"--scene", "SushiSheet", "--screen", "960x540"}));
  }
  static void TearDownTestSuite() { delete shot_; }
  static test::Screenshot* shot_;
};
test::Screenshot* SushiSheet::shot_ = nullptr;

TEST_F(SushiSheet, EachKindShowsItsOwnColoursAndOnlyItsOwn) {
  ASSERT_EQ(shot_->width, 960);
  ASSERT_EQ(shot_->height, 540);
  struct Expectation {
    const char* family;
    ColourTest test;
    // Pixels of that family per cell, in kCells order: at least `min` where it belongs (a
    // positive entry), at most `-max` where it may show a little (a negative entry), and no more
    // than a few stray edge pixels where it must not show (0).
    std::array<int, 6> bound;
  };
  const Expectation expectations[] = {
      // Nori: the roll's wrap, the egg's band, the gunkan's wall; never on the fish.
      {"nori", nori, {3000, 500, 0, 0, 3000, 0}},
      // The egg's yellow block only on the egg.
      {"egg yellow", eggYellow, {0, 4000, 0, 0, -300, 0}},
      // The mackerel's silver-blue only on the mackerel.
      {"mackerel blue", mackerelBlue, {0, 0, 3000, 0, 0, 0}},
      // Orange: the shrimp and the roe (the roll's salmon filling comes near it).
      {"orange", orange, {-1200, 0, 0, 5000, 3500, -400}},
      // The tuna's red only on the tuna.
      {"tuna red", tunaRed, {0, 0, 0, 0, 0, 6000}},
      // Rice shows under every nigiri and in the roll; the gunkan's is hidden by its roe.
      {"rice", rice, {2000, 1000, 1000, 1000, -300, 300}},
  };
  for (const Expectation& e : expectations)
    for (int i = 0; i < 6; ++i) {
      const int n = count(*shot_, kCells[i], e.test);
      if (e.bound[i] > 0)
        EXPECT_GE(n, e.bound[i]) << e.family << " on " << kCells[i].kind;
      else
        EXPECT_LE(n, e.bound[i] == 0 ? kStray : -e.bound[i]) << e.family << " on " << kCells[i].kind;
    }
}

// The stripes of the mackerel, shrimp and tuna cross their toppings: along a row through the
// middle of the topping the colour changes from topping to stripe and back several times.
TEST_F(SushiSheet, StripedToppingsShowTheirStripes) {
  struct Row {
    const char* kind;
    int y, x0, x1;
    ColourTest topping;
    int stripes;
  };
  const Row rows[] = {
      {"Mackerel", 155, 630, 750, [](Rgb c) { return mackerelBlue(c) && c[2] > 200; }, 4},
      {"Shrimp", 330, 150, 290, orange, 3},
      {"Tuna", 330, 660, 810, tunaRed, 2},
  };
  for (const Row& r : rows) {
    int changes = 0;
    bool was = r.topping(shot_->at(r.x0, shot_->height - 1 - r.y));
    for (int x = r.x0 + 1; x < r.x1; ++x) {
      const bool is = r.topping(shot_->at(x, shot_->height - 1 - r.y));
      changes += is != was;
      was = is;
    }
    EXPECT_GE(changes, 2 * r.stripes) << r.kind;
  }
}

}  // namespace
