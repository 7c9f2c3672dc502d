#include <gtest/gtest.h>

#include <cmath>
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
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
  static constexpr const char* kNames[] = {"Box", "Cylinder", "Sphere", "Capsule", "Quad"};
  *out << kNames[static_cast<int>(c.shape)] << " " << c.size.x << "x" << c.size.y << "x" << c.size.z;
}

class PrimitiveMeshes : public testing::TestWithParam<ShapeCase> {};

// Everything the renderer and the bounds rely on: the mesh fills its box exactly, its normals
// point out of the surface, and every triangle is wound front-facing as seen from outside (else
// back-face culling removes it). The shapes are convex, so "out" is away from the centre.
TEST_P(PrimitiveMeshes, FillTheirBoxFaceOutwardAndWindFrontFacing) {
  const auto [shape, size] = GetParam();
  const auto mesh = host::primitiveMesh(shape, size);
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
                                         ShapeCase{MeshShape::Quad, {2, 1, 0}}));

TEST(PrimitiveMeshes, EqualShapeAndSizeShareOneMesh) {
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
  EXPECT_TRUE(log.contains("shader \"Shader/Broken\": cannot read the included file \"Gone.glsl\""))
      << (log.lines().empty() ? "no log line" : log.lines().back());
}

}  // namespace
