// What the canvas draws: image fills (clamped, three methods, sliced bars), colours, outlines added
// and removed at run time, drop shadows, the pressed tint and press depth, hierarchy order and
// inactive nodes.

#include <gtest/gtest.h>

#include <cmath>

#include "host/scene.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/outline.h"
#include "ui_fixture.h"

namespace {

using host::Color;
using host::Vec2;

struct Drawn {
  std::vector<Vec2> positions;
  std::vector<Color> colors;
  float area = 0;  // of all triangles, square pixels
};

Drawn draw(test::UiFixture& f) {
  host::UiDrawList list;
  f.ui.buildDrawList(f.engine().scene(), list);
  Drawn d;
  for (const host::UiVertex& v : list.vertices) {
    d.positions.push_back(v.position);
    d.colors.push_back(v.color);
  }
  for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const Vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
               c = list.vertices[list.indices[i + 2]].position;
    d.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return d;
}

// A 100 x 100 image with its lower left corner at (100, 100).
host::Image& square(test::UiFixture& f, const std::string& name = "Square", host::Node* parent = nullptr) {
  return f.rect(name, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}, parent).node().addComponent<host::Image>();
}

TEST(ImageFill, AmountIsClampedOnEveryWrite) {
  test::UiFixture f;
  host::Image& image = square(f);
  struct Write {
    float value, expected;
  };
  for (const Write w : {Write{0.25f, 0.25f}, Write{1.5f, 1}, Write{-0.2f, 0}, Write{std::nanf(""), 0},
                        Write{INFINITY, 1}, Write{1, 1}}) {
    image.setFillAmount(w.value);
    EXPECT_EQ(image.fillAmount(), w.expected) << w.value;
  }
  // Scene data and --set go through the same rule.
  f.headless.assets.write("Scenes/Fill.json", R"({"nodes": [{"name": "Gage",
    "components": [{"type": "Image", "fillAmount": 2.5}]}]})");
  f.engine().loadScene("Fill");
  EXPECT_EQ(f.engine().scene().findByName("Gage")->getComponent<host::Image>()->fillAmount(), 1);
}

TEST(ImageFill, HorizontalVerticalAndRadialCoverTheirShare) {
  test::UiFixture f;
  host::Image& image = square(f);
  struct Case {
    host::FillMethod method;
    float amount, area;
  };
  // Radial shares are exact at multiples of an eighth turn, where the sweep meets a corner or an
  // edge's middle; between them the swept area of a square is not linear in the angle.
  const Case cases[] = {
      {host::FillMethod::Horizontal, 0.25f, 2500}, {host::FillMethod::Vertical, 0.6f, 6000},
      {host::FillMethod::Radial, 0.125f, 1250},    {host::FillMethod::Radial, 0.25f, 2500},
      {host::FillMethod::Radial, 0.625f, 6250},    {host::FillMethod::Radial, 1, 10000},
      {host::FillMethod::Horizontal, 0, 0},
  };
  for (const Case& c : cases) {
    image.setFillMethod(c.method);
    image.setFillAmount(c.amount);
    const Drawn d = draw(f);
    EXPECT_NEAR(d.area, c.area, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
    for (Vec2 p : d.positions) {
      EXPECT_GE(p.x, 100 - 1e-3f);
      EXPECT_LE(p.x, 200 + 1e-3f);
      EXPECT_GE(p.y, 100 - 1e-3f);
      EXPECT_LE(p.y, 200 + 1e-3f);
    }
  }
  // The horizontal fill grows from the left edge, the vertical one from the bottom.
  image.setFillMethod(host::FillMethod::Horizontal);
  image.setFillAmount(0.25f);
  for (Vec2 p : draw(f).positions) EXPECT_LE(p.x, 125 + 1e-3f);
  image.setFillMethod(host::FillMethod::Vertical);
  for (Vec2 p : draw(f).positions) EXPECT_LE(p.y, 125 + 1e-3f);
  // A quarter radial turn from twelve o'clock is the top right quadrant.
  image.setFillMethod(host::FillMethod::Radial);
  for (Vec2 p : draw(f).positions) {
    EXPECT_GE(p.x, 150 - 1e-3f);
    EXPECT_GE(p.y, 150 - 1e-3f);
  }
}

TEST(UiDrawing, HierarchyOrderSkipsInactiveNodesAndColoursAreNotClamped) {
  test::UiFixture f;
  host::Image& parent = square(f, "Parent");
  parent.setColor({2, -0.5f, 1, 1});
  host::Image& hidden = square(f, "Hidden", &parent.node());
  hidden.setColor({0, 0, 1, 1});
  hidden.node().setActive(false);
  host::Image& child = square(f, "Child", &parent.node());
  child.setColor({0, 1, 0, 1});
  host::Image& disabled = square(f, "Disabled");
  disabled.setEnabled(false);

  const Drawn d = draw(f);
  ASSERT_EQ(d.colors.size(), 8u);  // two quads: the parent, then its active child
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.colors[i], Color(2, -0.5f, 1, 1));
  for (int i = 4; i < 8; ++i) EXPECT_EQ(d.colors[i], Color(0, 1, 0, 1));
}

TEST(UiDrawing, OutlineAddedAndRemovedAtRunTimeDrawsShiftedCopiesBehind) {
  test::UiFixture f;
  host::Image& image = square(f);
  image.setColor({1, 1, 1, 0.5f});
  f.engine().runFrame();
  EXPECT_EQ(f.ui.drawList().vertices.size(), 4u);

  auto& outline = image.node().addComponent<host::Outline>();
  outline.setEffectColor({0, 0, 0, 1});
  outline.setEffectDistance({5, 5});
  f.engine().runFrame();
  const auto& v = f.ui.drawList().vertices;
  ASSERT_EQ(v.size(), 20u);
  Vec2 low{1e9f}, high{-1e9f};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(v[i].color, Color(0, 0, 0, 0.5f)) << "effect colour, alpha times the image's";
    low = glm::min(low, v[i].position);
    high = glm::max(high, v[i].position);
  }
  EXPECT_EQ(low, Vec2(95, 95));
  EXPECT_EQ(high, Vec2(205, 205));
  EXPECT_EQ(v[16].color, Color(1, 1, 1, 0.5f)) << "the image itself last, on top";

  f.engine().scene().destroy(outline);
  f.engine().runFrame();  // removal takes effect at the end of the frame's updates
  EXPECT_EQ(f.ui.drawList().vertices.size(), 4u);
}

TEST(UiDrawing, PressedButtonTintsItsFirstGraphic) {
  test::UiFixture f("0 down 150 150\n1 up\n");
  host::Image& image = square(f);
  image.setColor({1, 0.5f, 1, 1});
  auto& button = image.node().addComponent<host::Button>();
  button.setPressedColor({0.5f, 0.5f, 0.5f, 1});
  f.engine().runFrame();
  EXPECT_EQ(f.ui.drawList().vertices[0].color, Color(0.5f, 0.25f, 0.5f, 1));
  f.engine().runFrame();
  EXPECT_EQ(f.ui.drawList().vertices[0].color, Color(1, 0.5f, 1, 1));
  EXPECT_EQ(image.color(), Color(1, 0.5f, 1, 1)) << "the tint never writes the colour";
}

// A raised button: its face (and its caption, a child) sinks by the press depth while the press
// holds, onto its drop shadow, which stays; released, all is where it was.
TEST(UiDrawing, PressedButtonSinksOntoItsShadowWithItsChildren) {
  test::UiFixture f("0 down 150 150\n1 up\n");
  host::Image& face = square(f);
  auto& shadow = face.node().addComponent<host::Outline>();
  shadow.setCopies(host::Outline::Copies::One);
  shadow.setEffectDistance({0, -12});
  face.node().addComponent<host::Button>().setPressDepth(10);
  host::Image& caption = square(f, "Caption", &face.node());
  caption.node().setLocalPosition({0, 0, 0});
  auto lowestY = [](const host::UiDrawList& list, std::size_t first, std::size_t count) {
    float low = 1e9f;
    for (std::size_t i = first; i < first + count; ++i) low = std::min(low, list.vertices[i].position.y);
    return low;
  };
  // Vertices in order: the shadow's quad, the face's, the caption's.
  f.engine().runFrame();
  const host::UiDrawList& held = f.ui.drawList();
  ASSERT_EQ(held.vertices.size(), 12u);
  const float shadowHeld = lowestY(held, 0, 4), faceHeld = lowestY(held, 4, 4), captionHeld = lowestY(held, 8, 4);
  f.engine().runFrame();
  const host::UiDrawList& released = f.ui.drawList();
  EXPECT_FLOAT_EQ(lowestY(released, 0, 4), 88) << "the shadow 12 below the face";
  EXPECT_FLOAT_EQ(shadowHeld, 88) << "the shadow stays";
  EXPECT_FLOAT_EQ(lowestY(released, 4, 4) - faceHeld, 10);
  EXPECT_FLOAT_EQ(lowestY(released, 8, 4) - captionHeld, 10);
}

// A rounded (sliced) bar filled part way is a shorter bar with whole rounded ends, not the full
// bar's picture cut off: nine quads over the filled share only.
TEST(UiDrawing, SlicedBarFillsAsAShorterBarWithItsEnds) {
  test::UiFixture f;
  host::Image& bar = square(f);
  auto sprite = std::make_shared<host::Sprite>();
  sprite->width = sprite->height = 64;
  sprite->pixels.assign(64 * 64 * 4, 255);
  bar.setSprite(sprite);
  bar.setBorder(20);
  bar.setFillMethod(host::FillMethod::Horizontal);
  bar.setFillAmount(0.6f);
  const Drawn d = draw(f);
  ASSERT_EQ(d.positions.size(), 36u);
  EXPECT_NEAR(d.area, 6000, 0.5f);
  float right = 0;
  for (Vec2 p : d.positions) right = std::max(right, p.x);
  EXPECT_FLOAT_EQ(right, 160);
  host::UiDrawList list;
  f.ui.buildDrawList(f.engine().scene(), list);
  float maxU = 0;
  for (const host::UiVertex& v : list.vertices) maxU = std::max(maxU, v.uv.x);
  EXPECT_FLOAT_EQ(maxU, 1) << "the right end is the sprite's own right edge";
}

TEST(UiDrawing, ImageWithoutRectangleIsTheDefaultSquareAroundItsNode) {
  test::UiFixture f;
  host::Node& effect = f.engine().scene().createNode("Effect", f.root);
  effect.addComponent<host::Image>();
  effect.setPosition({300, 400, 0});
  effect.setLocalScale({2, 2, 2});
  const Drawn d = draw(f);
  ASSERT_EQ(d.positions.size(), 4u);
  EXPECT_EQ(d.positions[0], Vec2(200, 300));
  EXPECT_EQ(d.positions[2], Vec2(400, 500));
}

}  // namespace

namespace {

TEST(UiDrawing, BorderKeepsTheSpriteEdgesAndStretchesTheMiddle) {
  test::UiFixture f;
  host::Image& image = square(f);
  auto sprite = std::make_shared<host::Sprite>();
  sprite->width = 64;
  sprite->height = 32;
  sprite->pixels.assign(64 * 32 * 4, 255);
  image.setSprite(sprite);
  image.setBorder(16);
  f.engine().runFrame();
  const auto& v = f.ui.drawList().vertices;
  ASSERT_EQ(v.size(), 36u);  // nine quads
  float minU = 1, maxU = 0, minV = 1, maxV = 0;
  std::vector<float> us, vs;
  for (const host::UiVertex& vertex : v) {
    us.push_back(vertex.uv.x);
    vs.push_back(vertex.uv.y);
  }
  for (float u : us) minU = std::min(minU, u), maxU = std::max(maxU, u);
  for (float w : vs) minV = std::min(minV, w), maxV = std::max(maxV, w);
  EXPECT_FLOAT_EQ(minU, 0);
  EXPECT_FLOAT_EQ(maxU, 1);
  EXPECT_NE(std::find(us.begin(), us.end(), 0.25f), us.end());   // 16 of 64 pixels
  EXPECT_NE(std::find(vs.begin(), vs.end(), 0.5f), vs.end());    // 16 of 32 pixels
  image.setFillAmount(0.5f);  // a partly filled one is a shorter sliced bar (see below)
  f.engine().runFrame();
  EXPECT_EQ(f.ui.drawList().vertices.size(), 36u);
}

}  // namespace
