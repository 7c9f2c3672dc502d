#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>
#include <ostream>

#include "host/log.h"
#include "host/node.h"
#include "host/render/mesh_filter.h"
#include "host/render/mesh_renderer.h"
#include "host/render/primitive_mesh.h"
#include "host/render/shader.h"
#include "test_support.h"

namespace {

using host::MeshShape;
using host::Vec3;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}

struct ShapeCase {
  MeshShape shape;
  Vec3 size;
  float radius = 0;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
  static constexpr const char* kNames[] = {"Box", "Cylinder", "Sphere", "Capsule", "Quad", "RoundedBox", "Tube"};
  *out << kNames[static_cast<int>(c.shape)] << " " << c.size.x << "x" << c.size.y << "x" << c.size.z << " r"
       << c.radius;
}

class PrimitiveMeshes : public testing::TestWithParam<ShapeCase> {};

// Everything the renderer and the bounds rely on: the mesh fills its box exactly, its normals
// point out of the surface, and every triangle is wound front-facing as seen from outside (else
// back-face culling removes it). The shapes are convex, so "out" is away from the centre.
TEST_P(PrimitiveMeshes, FillTheirBoxFaceOutwardAndWindFrontFacing) {
  const auto [shape, size, radius] = GetParam();
  const auto mesh = host::primitiveMesh({.shape = shape, .size = size, .radius = radius});
  ASSERT_FALSE(mesh->indices.empty());
  ASSERT_EQ(mesh->indices.size() % 3, 0u);

  Vec3 lo{1e9f}, hi{-1e9f};
  for (const host::MeshVertex& v : mesh->vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
  }
  const Vec3 extents = mesh->bounds.extents;
  expectNear(mesh->bounds.center, {0, 0, 0});
  expectNear(hi, extents, 1e-3f);
  expectNear(lo, -extents, 1e-3f);

  int frontFacing = 0, triangles = 0;
  for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
    const Vec3 a = mesh->vertices[mesh->indices[t]].position;
    const Vec3 b = mesh->vertices[mesh->indices[t + 1]].position;
    const Vec3 c = mesh->vertices[mesh->indices[t + 2]].position;
    const Vec3 geometric = glm::cross(b - a, c - a);
    if (glm::length(geometric) < 1e-7f) continue;  // the poles of round shapes close in slivers
    ++triangles;
    // Viewed from outside in our left-handed world, a counter-clockwise triangle on the screen has
    // its geometric normal pointing into the surface.
    const Vec3 outward = shape == MeshShape::Quad ? Vec3{0, 0, -1} : (a + b + c) / 3.0f;
    if (glm::dot(geometric, outward) < 0) ++frontFacing;
    const Vec3 normal = mesh->vertices[mesh->indices[t]].normal;
    EXPECT_GT(glm::dot(normal, outward), 0) << "triangle " << t / 3;
  }
  EXPECT_EQ(frontFacing, triangles);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshes,
                         testing::Values(ShapeCase{MeshShape::Box, {1, 2, 3}}, ShapeCase{MeshShape::Sphere, {1, 1, 1}},
                                         ShapeCase{MeshShape::Sphere, {2, 1, 0.5f}},
                                         ShapeCase{MeshShape::Cylinder, {1, 2, 1}},
                                         ShapeCase{MeshShape::Capsule, {1, 3, 1}},
                                         ShapeCase{MeshShape::Capsule, {2, 1, 2}},  // shorter than wide: round ends only
                                         ShapeCase{MeshShape::Quad, {2, 1, 0}},
                                         ShapeCase{MeshShape::RoundedBox, {0.6f, 0.2f, 0.3f}, 0.08f},
                                         ShapeCase{MeshShape::RoundedBox, {1, 1, 1}, 0.5f},  // all round: a sphere
                                         ShapeCase{MeshShape::RoundedBox, {1, 2, 3}, 0}));

// Welds vertices by position, so that the edges of neighbouring patches (a rounded box's faces, a
// pipe's wall and rim) are compared as one surface.
std::map<std::array<long, 3>, std::vector<std::uint32_t>> weld(const host::Mesh& mesh) {
  std::map<std::array<long, 3>, std::vector<std::uint32_t>> out;
  for (std::uint32_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3 p = mesh.vertices[i].position * 1e4f;
    out[{std::lround(p.x), std::lround(p.y), std::lround(p.z)}].push_back(i);
  }
  return out;
}

// A closed surface: every edge, between welded corners, borders exactly two triangles (one each
// way round), and no triangle is a sliver that a pole or a collapsed band would leave.
void expectClosed(const host::Mesh& mesh) {
  std::map<std::uint32_t, std::uint32_t> welded;
  for (const auto& [key, group] : weld(mesh))
    for (std::uint32_t i : group) welded[i] = group.front();
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const std::uint32_t c[3] = {welded[mesh.indices[t]], welded[mesh.indices[t + 1]], welded[mesh.indices[t + 2]]};
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;  // a zero-area triangle adds no edge
    for (int e = 0; e < 3; ++e) ++directed[{c[e], c[(e + 1) % 3]}];
  }
  int open = 0;
  for (const auto& [edge, count] : directed) open += count != 1 || directed.count({edge.second, edge.first}) != 1;
  EXPECT_EQ(open, 0) << "edges without exactly one opposite";
}

struct SmoothCase {
  const char* name;
  host::MeshDescription description;
  bool roundEverywhere;  // no sharp rim: welded vertices share one normal
};

class ModelledMeshes : public testing::TestWithParam<SmoothCase> {};

// The shapes the pieces are modelled from: closed, unit normals, no faceting (the normals of a
// triangle's corners differ by less than 45 degrees: rounded edges turn in steps of 22.5 degrees
// each way, so a corner patch's diagonal, bent or not, stays under that, while a flat-shaded edge
// turns 90),
// and no seam in the shading where patches meet.
TEST_P(ModelledMeshes, AreClosedAndSmoothlyShaded) {
  const auto mesh = host::primitiveMesh(GetParam().description);
  ASSERT_FALSE(mesh->indices.empty());
  for (const host::MeshVertex& v : mesh->vertices) ASSERT_NEAR(glm::length(v.normal), 1, 1e-4f);
  for (std::size_t t = 0; t < mesh->indices.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      const Vec3 a = mesh->vertices[mesh->indices[t + e]].normal, b = mesh->vertices[mesh->indices[t + (e + 1) % 3]].normal;
      ASSERT_GT(glm::dot(a, b), std::cos(glm::radians(45.0f))) << "triangle " << t / 3;
    }
  expectClosed(*mesh);
  if (!GetParam().roundEverywhere) return;
  for (const auto& [key, group] : weld(*mesh))
    for (std::uint32_t i : group)
      ASSERT_GT(glm::dot(mesh->vertices[i].normal, mesh->vertices[group.front()].normal), 0.999f) << "seam at vertex " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ModelledMeshes,
    testing::Values(SmoothCase{"RiceBlock", {.shape = MeshShape::RoundedBox, .size = {0.5f, 0.2f, 0.26f}, .radius = 0.09f}, true},
                    SmoothCase{"DrapedTopping",
                               {.shape = MeshShape::RoundedBox, .size = {0.6f, 0.06f, 0.3f}, .radius = 0.03f, .bend = 0.08f},
                               true},
                    SmoothCase{"OvalPipe", {.shape = MeshShape::Tube, .size = {0.5f, 0.2f, 0.3f}, .thickness = 0.03f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelledMeshes, ADrapeSagsAtItsEndsAndItsNormalsLeanOutwards) {
  const host::MeshDescription flat{.shape = MeshShape::RoundedBox, .size = {0.6f, 0.06f, 0.3f}, .radius = 0.03f};
  host::MeshDescription draped = flat;
  draped.bend = 0.1f;
  const auto mesh = host::primitiveMesh(draped);
  EXPECT_NE(mesh, host::primitiveMesh(flat)) << "the bend is part of the shared mesh's key";
  Vec3 lo{1e9f}, hi{-1e9f};
  for (const host::MeshVertex& v : mesh->vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    // The top face of the right half faces up and to the right, the left half up and to the left.
    if (v.normal.y > 0.5f && std::abs(v.position.x) > 0.1f) {
      EXPECT_GT(v.normal.x * v.position.x, 0) << v.position.x;
    }
  }
  // The middle keeps its height; the rounded ends hang most of the bend lower.
  expectNear(hi, {0.3f, 0.03f, 0.15f}, 1e-3f);
  EXPECT_LT(lo.y, -0.03f - 0.08f);
  // The box the filter reports without generating holds the whole drape.
  const host::Bounds bounds = host::meshBounds(draped);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_LE(bounds.min()[axis], lo[axis] + 1e-4f) << axis;
    EXPECT_GE(bounds.max()[axis], hi[axis] - 1e-4f) << axis;
  }
}

TEST(ModelledMeshes, APipeIsOpenThroughItsMiddleWithItsInnerWallFacingTheAxis) {
  const auto mesh = host::primitiveMesh({.shape = MeshShape::Tube, .size = {0.4f, 0.2f, 0.4f}, .thickness = 0.05f});
  int inner = 0;
  for (const host::MeshVertex& v : mesh->vertices) {
    const float radial = std::hypot(v.position.x, v.position.z);
    EXPECT_GT(radial, 0.15f - 1e-4f) << "nothing inside the wall";
    if (radial < 0.151f && std::abs(v.normal.y) < 1e-4f) {
      ++inner;
      EXPECT_LT(v.normal.x * v.position.x + v.normal.z * v.position.z, 0);
    }
  }
  EXPECT_GT(inner, 0);
}

TEST(ModelledMeshes, DescriptionsThatCannotBeBuiltNameTheFieldAtFault) {
  using host::MeshDescription;
  const struct {
    MeshDescription description;
    const char* field;
  } cases[] = {
      {{.shape = MeshShape::Box, .size = {1, -1, 1}}, "size"},
      {{.shape = MeshShape::Sphere, .size = {1, NAN, 1}}, "size"},
      {{.shape = MeshShape::RoundedBox, .size = {1, 0.2f, 1}, .radius = 0.11f}, "radius"},
      {{.shape = MeshShape::RoundedBox, .size = {1, 1, 1}, .radius = -0.1f}, "radius"},
      {{.shape = MeshShape::Tube, .size = {1, 1, 0.4f}, .thickness = 0}, "thickness"},
      {{.shape = MeshShape::Tube, .size = {1, 1, 0.4f}, .thickness = 0.21f}, "thickness"},
      {{.shape = MeshShape::Quad, .size = {1, 1, 0}, .bend = 0.1f}, "bend"},
      {{.shape = MeshShape::RoundedBox, .size = {1, 1, 1}, .bend = INFINITY}, "bend"},
  };
  for (const auto& c : cases) {
    const auto fault = host::meshFault(c.description);
    ASSERT_TRUE(fault) << c.field;
    EXPECT_STREQ(fault->field, c.field);
  }
  EXPECT_FALSE(host::meshFault({.shape = MeshShape::RoundedBox, .size = {1, 0.2f, 1}, .radius = 0.1f}));
  EXPECT_FALSE(host::meshFault({.shape = MeshShape::Tube, .size = {1, 1, 0.4f}, .thickness = 0.2f}));
}

TEST(PrimitiveMeshes, EqualShapeAndSizeShareOneMeshInAnEngine) {
  test::HeadlessEngine run;
  const auto a = host::primitiveMesh(MeshShape::Capsule, {1, 2, 1});
  EXPECT_EQ(a, host::primitiveMesh(MeshShape::Capsule, {1, 2, 1}));
  EXPECT_NE(a, host::primitiveMesh(MeshShape::Capsule, {1, 2.5f, 1}));
}

TEST(MeshRendererBounds, CoverTheTransformedMeshInWorldSpace) {
  test::HeadlessEngine h;
  host::Node& parent = h.engine.scene().createNode("Parent");
  parent.setPosition({10, 0, 0});
  parent.setLocalScale({2, 2, 2});
  host::Node& node = h.engine.scene().createNode("Box");
  node.setParent(&parent, false);
  node.setLocalPosition({0, 1, 0});
  node.setLocalEulerAngles({0, 90, 0});
  auto& filter = node.addComponent<host::MeshFilter>();
  filter.setMesh(MeshShape::Box, {1, 2, 4});
  const auto& renderer = node.addComponent<host::MeshRenderer>();

  expectNear(filter.localBounds().extents, {0.5f, 1, 2});
  const host::Bounds world = renderer.bounds();
  expectNear(world.center, {10, 2, 0});
  // Scaled by 2 and turned a quarter about Y: the box's depth now lies along X.
  expectNear(world.extents, {4, 2, 1});

  // Without a mesh filter the box is a point at the node.
  host::Node& bare = h.engine.scene().createNode("Bare");
  bare.setPosition({1, 2, 3});
  const host::Bounds point = bare.addComponent<host::MeshRenderer>().bounds();
  expectNear(point.center, {1, 2, 3});
  expectNear(point.extents, {0, 0, 0});
}

TEST(MeshRendererMaterial, OwnCopyOnFirstAccessLeavesTheSharedOneAlone) {
  test::HeadlessEngine h;
  h.assets.write("Shader/Standard.vert", "v");
  h.assets.write("Shader/Standard.frag", "f");
  h.assets.write("Shader/Dissolve.vert", "v2");
  h.assets.write("Shader/Dissolve.frag", "f2");
  auto& a = h.engine.scene().createNode("A").addComponent<host::MeshRenderer>();
  auto& b = h.engine.scene().createNode("B").addComponent<host::MeshRenderer>();
  ASSERT_EQ(&a.sharedMaterial(), &b.sharedMaterial()) << "equal settings share a material";
  ASSERT_TRUE(a.sharedMaterial().shader());
  EXPECT_EQ(a.sharedMaterial().shader()->path, "Shader/Standard");
  EXPECT_EQ(a.sharedMaterial().shader()->vertexSource, "v");

  host::Material& own = a.material();
  EXPECT_NE(&own, &a.sharedMaterial());
  EXPECT_EQ(&own, &a.material()) << "made once, then kept";
  own.setShader(host::loadShader("Shader/Dissolve"));
  own.setFloat("uDissolve", 0.5f);
  EXPECT_EQ(a.drawnMaterial().shader()->path, "Shader/Dissolve");
  EXPECT_EQ(b.drawnMaterial().shader()->path, "Shader/Standard");
  EXPECT_EQ(b.drawnMaterial().getFloat("uDissolve"), 0.0f);
  EXPECT_EQ(a.drawnMaterial().getFloat("uRim"), b.drawnMaterial().getFloat("uRim")) << "the copy keeps the settings";
}

TEST(ShaderResource, IncludeLinesTakeInTheFileBesideTheShaderAndAMissingOneIsAnError) {
  test::HeadlessEngine h;
  host::LogCapture log;
  h.assets.write("Shader/Common.glsl", "float shared;");
  h.assets.write("Shader/Lit.vert", "#version 330 core\n#include \"Common.glsl\"\nvoid main() {}\n");
  h.assets.write("Shader/Lit.frag", "#include \"Common.glsl\"\nvoid main() {}");
  const auto lit = host::loadShader("Shader/Lit");
  ASSERT_TRUE(lit);
  EXPECT_EQ(lit->vertexSource, "#version 330 core\nfloat shared;\nvoid main() {}\n");
  EXPECT_EQ(lit->fragmentSource, "float shared;\nvoid main() {}");

  h.assets.write("Shader/Broken.vert", "void main() {}");
  h.assets.write("Shader/Broken.frag", "#include \"Gone.glsl\"\nvoid main() {}");
  EXPECT_FALSE(host::loadShader("Shader/Broken"));
  EXPECT_TRUE(log.contains("shader \"Shader/Broken\": cannot read the included file \"Gone.glsl\" (" +
                           (h.assets.path() / "Shader/Gone.glsl").string() + ": no such file)"))
      << (log.lines().empty() ? "no log line" : log.lines().back());
}

}  // namespace
