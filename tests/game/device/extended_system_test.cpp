// Display fit: which way the canvas follows the screen, decided on ratios rounded to two decimals.

#include "game/device/extended_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/render/mesh_filter.h"
#include "host/render/mesh_renderer.h"
#include "host/render/particle_system.h"
#include "host/ui/canvas_scaler.h"
#include "platform/phone_run.h"

namespace {

using game::ExtendedSystem;
using testing::ElementsAre;

TEST(ExtendedSystem, AdjustDisplayMatchesWidthOnlyForRelativelyTallerScreens) {
  struct Case {
    int width, height;
    host::Vec2 reference;
    float match;
    const char* why;
  };
  const Case cases[] = {
      {1080, 2340, {1080, 1920}, 0, "2.17 against 1.78: taller, follow the width"},
      {1080, 1920, {750, 1334}, 1, "1.78 against 1.78: equal counts as not taller"},
      {750, 1334, {1080, 1920}, 1, "1.7787 against 1.7778 is taller, but both read 1.78"},
      {1536, 2048, {1080, 1920}, 1, "1.33 against 1.78: wider, follow the height"},
      {800, 900, {1000, 1120}, 0, "1.125 rounds half up to 1.13, above 1.12"},
      {1000, 1005, {1000, 1000}, 0, "1.005 as seven digits rounds to 1.01, though the float is 1.00499..."},
      {1000, 1004, {1000, 1000}, 1, "1.004 reads 1.00"},
  };
  for (const Case& c : cases) {
    test::PhoneRun run(host::PlatformKind::Desktop);
    run.engine().app().setScreenSize(c.width, c.height);
    run.engine().app().setOrientation(host::ScreenOrientation::LandscapeLeft);
    auto& scaler = run.create<host::CanvasScaler>("Canvas");
    scaler.setReferenceResolution(c.reference);
    scaler.setMatchWidthOrHeight(0.5f);
    ExtendedSystem::AdjustDisplay(scaler);
    EXPECT_EQ(scaler.matchWidthOrHeight(), c.match) << c.why;
    EXPECT_EQ(run.engine().app().orientation(), host::ScreenOrientation::Portrait) << c.why;
    EXPECT_THAT(run.lines(), ElementsAre("0\tAdjustDisplay(Canvas (CanvasScaler))")) << c.why;
  }
}

// A node tree of boxes: each entry a node (child of an earlier entry, or a root) with its pose,
// optionally a mesh filter of a box size, a mesh renderer, an idle particle system.
struct Piece {
  int parent = -1;
  host::Vec3 position{0, 0, 0};
  host::Vec3 euler{0, 0, 0};
  host::Vec3 scale{1, 1, 1};
  std::optional<host::Vec3> mesh{};
  bool renderer = false;
  bool particles = false;
  bool active = true;
};

host::Node& build(host::Engine& engine, const std::vector<Piece>& pieces) {
  std::vector<host::Node*> nodes;
  for (const Piece& p : pieces) {
    host::Node& n = engine.scene().createNode("Piece" + std::to_string(nodes.size()), p.parent < 0 ? nullptr : nodes[p.parent]);
    n.setLocalPosition(p.position);
    n.setLocalEulerAngles(p.euler);
    n.setLocalScale(p.scale);
    if (p.mesh) n.addComponent<host::MeshFilter>().setMesh(host::MeshShape::Box, *p.mesh);
    if (p.renderer) n.addComponent<host::MeshRenderer>();
    if (p.particles) {
      auto& system = n.addComponent<host::ParticleSystem>();
      system.stopEmitting();
      system.clear();
    }
    n.setActive(p.active);
    nodes.push_back(&n);
  }
  return *nodes.front();
}

void expectBox(const host::Bounds& b, host::Vec3 center, host::Vec3 size, const char* why) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(b.center[axis], center[axis], 1e-4f) << why << ": centre axis " << axis;
    EXPECT_NEAR(b.size()[axis], size[axis], 1e-4f) << why << ": size axis " << axis;
  }
}

TEST(ExtendedSystem, MeshBoundsMeasureSizeAloneWhereverTheNodeStands) {
  struct Case {
    const char* why;
    std::vector<Piece> pieces;
    host::Vec3 size;
  };
  const Case cases[] = {
      {"no mesh holder", {{}}, {0, 0, 0}},
      {"a unit cube scaled 2, turned +90 about the vertical axis",
       {{.euler = {0, 90, 0}, .scale = {2, 2, 2}, .mesh = host::Vec3{1, 1, 1}}}, {2, 2, -2}},
      {"the same turned -90", {{.euler = {0, -90, 0}, .scale = {2, 2, 2}, .mesh = host::Vec3{1, 1, 1}}}, {-2, 2, 2}},
      {"far from the origin, under a scaled parent",
       {{.position = {50, -20, 7}, .scale = {1, 3, 1}}, {.parent = 0, .position = {4, 0, 0}, .mesh = host::Vec3{1, 2, 3}}},
       {1, 6, 3}},
      {"pieces keep the largest extents per axis",
       {{.mesh = host::Vec3{4, 1, 1}}, {.parent = 0, .position = {9, 9, 9}, .mesh = host::Vec3{1, 3, 2}}}, {4, 3, 2}},
      {"an inactive child is skipped",
       {{.mesh = host::Vec3{1, 1, 1}}, {.parent = 0, .mesh = host::Vec3{8, 8, 8}, .active = false}}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    test::HeadlessEngine h;
    expectBox(ExtendedSystem::MeshBounds(build(h.engine, c.pieces)), {0, 0, 0}, c.size, c.why);
  }
}

TEST(ExtendedSystem, RendererBoundsCoverMeshRenderersThenParticleSystemsInWorldSpace) {
  struct Case {
    const char* why;
    std::vector<Piece> pieces;
    host::Vec3 center, size;
  };
  const Case cases[] = {
      {"no renderer", {{.mesh = host::Vec3{1, 1, 1}}}, {0, 0, 0}, {0, 0, 0}},
      {"centred where the renderers are",
       {{.position = {100, 0, -40}}, {.parent = 0, .position = {0, 5, 0}, .mesh = host::Vec3{2, 2, 2}, .renderer = true}},
       {100, 5, -40}, {2, 2, 2}},
      {"two renderers merge",
       {{.mesh = host::Vec3{2, 2, 2}, .renderer = true}, {.parent = 0, .position = {4, 0, 0}, .mesh = host::Vec3{2, 2, 2}, .renderer = true}},
       {2, 0, 0}, {6, 2, 2}},
      {"a first renderer with a zero box is replaced by the next, not merged",
       {{.position = {10, 0, 0}, .renderer = true}, {.parent = 0, .position = {-10, 0, 0}, .mesh = host::Vec3{1, 1, 1}, .renderer = true}},
       {0, 0, 0}, {1, 1, 1}},
      {"an idle particle system after the meshes grows the box to its position",
       {{.particles = true}, {.parent = 0, .position = {5, 0, 0}, .mesh = host::Vec3{2, 2, 2}, .renderer = true}},
       {3, 0, 0}, {6, 2, 2}},
  };
  for (const Case& c : cases) {
    test::HeadlessEngine h;
    expectBox(ExtendedSystem::RendererBounds(build(h.engine, c.pieces)), c.center, c.size, c.why);
  }
}

}  // namespace
