// Canvas scaling and UI rectangle layout: where nodes show on screen for anchors, pivots and
// sizes, and how they follow screen changes and code that moves them.

#include <gtest/gtest.h>

#include <cmath>

#include "host/resources.h"
#include "host/ui/image.h"
#include "ui_fixture.h"

namespace {

using host::Rect;
using host::Vec2;
using host::Vec3;

void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(CanvasScaler, FactorFollowsWidthHeightOrBlendInLogSpace) {
  struct Case {
    Vec2 screen, reference;
    float match, expected;
  };
  const Case cases[] = {
      {{1080, 1920}, {1080, 1920}, 0, 1},
      {{540, 960}, {1080, 1920}, 0, 0.5f},
      {{540, 960}, {1080, 1920}, 1, 0.5f},
      {{1080, 2340}, {1080, 1920}, 0, 1},            // a taller phone, scaled by width
      {{1080, 2340}, {1080, 1920}, 1, 2340.0f / 1920},  // the same, scaled by height
      {{1536, 2048}, {1080, 1920}, 1, 2048.0f / 1920},
      {{2160, 1920}, {1080, 1920}, 0.5f, std::sqrt(2.0f)},  // geometric mean of 2 and 1
      {{0, 1920}, {1080, 1920}, 0, 1},               // degenerate screen
      {{1080, 1920}, {0, 0}, 0, 1},                  // degenerate reference
  };
  for (const Case& c : cases)
    EXPECT_NEAR(host::CanvasScaler::scaleFactor(c.screen, c.reference, c.match), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " ref " << c.reference.x << "x" << c.reference.y << " match " << c.match;
}

TEST(CanvasScaler, RootCoversTheScreenAndFollowsSizeAndMatchChanges) {
  test::UiFixture f;
  auto* scaler = f.root->getComponent<host::CanvasScaler>();
  auto* canvas = f.root->getComponent<host::Canvas>();
  EXPECT_EQ(f.root->position(), Vec3(540, 960, 0));
  EXPECT_EQ(f.root->localScale(), Vec3(1));

  f.engine().app().setScreenSize(1080, 2340);
  f.engine().runFrame();
  EXPECT_EQ(f.root->position(), Vec3(540, 1170, 0));
  EXPECT_FLOAT_EQ(f.root->localScale().x, 1);
  expectNear(canvas->size(), {1080, 2340}, "canvas size, width match");

  // A setter takes effect at once, without waiting for the next frame.
  scaler->setMatchWidthOrHeight(1);
  EXPECT_FLOAT_EQ(f.root->localScale().x, 2340.0f / 1920);
  expectNear(canvas->size(), {1080 * 1920.0f / 2340, 1920}, "canvas size, height match");

  scaler->setMatchWidthOrHeight(7);
  EXPECT_EQ(scaler->matchWidthOrHeight(), 1);
}

struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect onScreen;  // pixels, on a 1080 x 1920 screen at scale 1
};

TEST(UiRect, ScreenRectangleForAnchorsPivotsAndSizes) {
  const RectCase cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {{490, 910}, {590, 1010}}},
      {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {{10, 20}, {210, 70}}},
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {{970, 1810}, {1070, 1910}}},
      {"pivot top left at centre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100}, {{540, 860}, {640, 960}}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {{20, 20}, {1060, 1900}}},
      {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 120}, {{0, 30}, {1080, 150}}},
      {"right half, shifted", {.5f, 0}, {1, 1}, {0, 0}, {5, 0}, {0, 0}, {{545, 0}, {1085, 1920}}},
  };
  test::UiFixture f;
  for (const RectCase& c : cases) {
    host::UiRect& r = f.rect(c.name, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    const Rect shown = r.screenRect();
    expectNear(shown.min, c.onScreen.min, std::string(c.name) + " min");
    expectNear(shown.max, c.onScreen.max, std::string(c.name) + " max");
    // The node's world position is its pivot on screen.
    expectNear(Vec2(r.node().position()), c.onScreen.min + c.pivot * c.onScreen.size(), std::string(c.name) + " pivot");
    expectNear(r.anchoredPosition(), c.anchoredPosition, std::string(c.name) + " anchored position");
  }
}

TEST(UiRect, NestedRectanglesScaleWithTheCanvas) {
  test::UiFixture f;
  f.engine().app().setScreenSize(540, 960);  // scale 0.5
  f.engine().runFrame();
  host::UiRect& panel = f.rect("Panel", {0, 0}, {1, 0}, {0, 0}, {0, 100}, {0, 400});
  host::UiRect& button = f.rect("Button", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 80}, &panel.node());
  // Panel: full width, 400 units tall, 100 units up; in pixels half of that.
  expectNear(panel.screenRect().min, {0, 50}, "panel min");
  expectNear(panel.screenRect().max, {540, 250}, "panel max");
  expectNear(button.screenRect().min, {430, 200}, "button min");
  expectNear(button.screenRect().max, {530, 240}, "button max");
  expectNear(button.size(), {200, 80}, "button size in units");
}

TEST(UiRect, ScreenChangeKeepsAnchoredPositionsAndCodeMovesAreKept) {
  test::UiFixture f;
  host::UiRect& corner = f.rect("Corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100});
  host::UiRect& moved = f.rect("Moved", {0, 0}, {0, 0}, {.5f, .5f}, {0, 0}, {100, 100});

  // Code places a node by world position (a label put under a pointer): the rectangle reads
  // its anchored position back from there and keeps it through the next screen change.
  moved.node().setPosition(Vec3(300, 400, 0));
  f.engine().runFrame();
  expectNear(Vec2(moved.node().position()), {300, 400}, "moved stays where code put it");
  expectNear(moved.anchoredPosition(), {300, 400}, "anchored position read back");

  f.engine().app().setScreenSize(720, 1280);  // scale 2/3
  f.engine().runFrame();
  expectNear(corner.screenRect().max, Vec2(720, 1280) - Vec2(10, 10) * (2.0f / 3), "corner keeps its margin");
  expectNear(moved.anchoredPosition(), {300, 400}, "anchored position kept");
  expectNear(Vec2(moved.node().position()), Vec2(300, 400) * (2.0f / 3), "moved follows the scale");
}

TEST(UiRect, ReparentedNodeStaysWhereItWas) {
  test::UiFixture f;
  host::UiRect& left = f.rect("Left", {0, .5f}, {0, .5f}, {0, .5f}, {0, 0}, {400, 400});
  host::UiRect& item = f.rect("Item", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {50, 50});
  const Vec3 before = item.node().position();
  item.node().setParent(&left.node());
  f.engine().runFrame();
  EXPECT_EQ(item.node().position(), before);
  // Centre of the screen seen from the centre of the left panel (200, 960).
  expectNear(item.anchoredPosition(), {340, 0}, "anchored position in the new parent");
}

TEST(UiRect, SceneDataPlacesInactivePanelsAndInstancedTemplatesKeepCodePositions) {
  test::HeadlessEngine h;
  host::registerUiComponents();
  host::installUi(h.engine);
  h.assets.write("Scenes/Ui.json", R"({"nodes": [
    {"name": "Root", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}],
     "children": [
       {"name": "Hidden", "active": false,
        "components": [{"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                        "anchoredPosition": [30, -40], "sizeDelta": [200, 100]}]},
       {"name": "Basis", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}
     ]}]})");
  h.assets.write("Ui/Label.json", R"({"name": "Label",
    "components": [{"type": "UiRect", "anchoredPosition": [111, 222]}, {"type": "Image"}]})");
  h.engine.loadScene("Ui");
  host::Node* root = h.engine.scene().findByName("Root");
  host::Node* hidden = root->find("Hidden");
  expectNear(hidden->getComponent<host::UiRect>()->screenRect().min, {30, 1780}, "inactive panel laid out at load");

  // Instanced during a frame and placed by code at once, like a flying money label.
  host::Node& label = h.engine.resources().instantiate("Ui/Label", root->find("Basis"));
  label.setPosition(Vec3(500, 600, 0));
  h.engine.runFrame();
  h.engine.runFrame();
  expectNear(Vec2(label.position()), {500, 600}, "instanced label stays where code put it");
}

}  // namespace
