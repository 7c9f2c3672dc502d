// Scene tree: handles, hierarchy, transforms, Euler order, look rotation, queries.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "host/component.h"
#include "host/engine.h"
#include "test_support.h"

namespace {

constexpr float kEps = 1e-4f;

void expectVec(host::Vec3 actual, host::Vec3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

class Marker final : public host::Component {
 public:
  std::string_view typeName() const override { return "Marker"; }
};

struct SceneTree : ::testing::Test {
  test::HeadlessEngine h;
  host::Scene& scene = h.engine.scene();
};

TEST_F(SceneTree, HandlesReadAsNoneOnceTheNodeIsGone) {
  auto& parent = scene.createNode("Parent");
  auto& child = scene.createNode("Child", &parent);
  auto& marker = child.addComponent<Marker>();
  const host::NodeRef parentRef(&parent), childRef(&child);
  const host::Ref<Marker> markerRef(&marker);
  scene.destroy(parent);
  EXPECT_TRUE(parentRef && childRef && markerRef);  // until the end of the frame's updates
  h.engine.runFrame();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(markerRef);
  // A new node may reuse the slot; the old handle still reads as none.
  auto& fresh = scene.createNode("Fresh");
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(host::NodeRef(&fresh));
  EXPECT_EQ(scene.nodeCount(), 1u);
}

TEST_F(SceneTree, ReparentKeepsWorldPoseOrLocalValues) {
  auto& board = scene.createNode("Board");
  board.setLocalPosition({2, 0, 0});
  board.setLocalEulerAngles({0, 90, 0});
  board.setLocalScale({2, 2, 2});
  auto& piece = scene.createNode("Piece");
  piece.setLocalPosition({2, 1, 3});

  piece.setParent(&board, true);
  expectVec(piece.position(), {2, 1, 3});
  expectVec(piece.lossyScale(), {1, 1, 1});
  expectVec(piece.localPosition(), {-1.5f, 0.5f, 0});

  auto& other = scene.createNode("Other");
  other.setLocalPosition({0, 1, 0});
  other.setParent(&board, false);
  expectVec(other.localPosition(), {0, 1, 0});
  expectVec(other.position(), {2, 2, 0});

  board.setLocalPosition({5, 0, 0});  // children follow their parent
  expectVec(piece.position(), {5, 1, 3});
  piece.setParent(nullptr, true);
  expectVec(piece.position(), {5, 1, 3});
  EXPECT_EQ(scene.roots().back(), &piece);
}

// A moved node re-marks only the nodes below it that hold a kept pose or a read pose version.
// Whatever one thing was asked of the chain before a move, the leaf answers for the new pose after.
TEST_F(SceneTree, KeptPosesFollowEveryMoveAboveThemWhateverWasReadBefore) {
  enum class Read { Nothing, Position, Rotation, Inverse, Version, MiddleOnly };
  for (const Read read : {Read::Nothing, Read::Position, Read::Rotation, Read::Inverse, Read::Version, Read::MiddleOnly}) {
    SCOPED_TRACE(static_cast<int>(read));
    auto& root = scene.createNode("Root");
    auto& mid = scene.createNode("Mid", &root);
    auto& leaf = scene.createNode("Leaf", &mid);
    mid.setLocalPosition({0, 1, 0});
    leaf.setLocalPosition({0, 0, 1});
    // Odd moves only place the root, even ones turn it too: a kept world rotation outlives a move
    // and must still fall to the next turn.
    for (int move = 1; move <= 4; ++move) {
      std::uint64_t version = 0;
      switch (read) {
        case Read::Nothing: break;
        case Read::Position: (void)leaf.position(); break;
        case Read::Rotation: (void)leaf.rotation(); break;
        case Read::Inverse: (void)leaf.worldToLocal(); break;
        case Read::Version: version = leaf.poseVersion(); break;
        case Read::MiddleOnly: (void)mid.position(); break;
      }
      const float f = static_cast<float>(move);
      const float degrees = 90.0f * static_cast<float>(move / 2);
      root.setLocalPosition({f, 0, 0});
      if (move % 2 == 0) root.setLocalEulerAngles({0, degrees, 0});
      const host::Quat turn = host::eulerToQuat({0, degrees, 0});
      const host::Vec3 expected = host::Vec3{f, 0, 0} + turn * host::Vec3{0, 1, 1};
      switch (read) {
        case Read::Rotation: expectVec(leaf.forward(), turn * host::kForward); break;
        case Read::Inverse: expectVec(leaf.inverseTransformPoint(expected), {0, 0, 0}); break;
        case Read::Version: EXPECT_NE(leaf.poseVersion(), version); break;
        default: expectVec(leaf.position(), expected); break;
      }
    }
    // Moved below a parent nobody has asked about, it still follows that parent.
    auto& other = scene.createNode("Other");
    (void)leaf.position();
    leaf.setParent(&other, false);
    const std::uint64_t placed = leaf.poseVersion();
    other.setLocalPosition({0, 5, 0});
    EXPECT_NE(leaf.poseVersion(), placed);
    expectVec(leaf.position(), {0, 5, 1});
    scene.destroy(root);
    scene.destroy(other);
    scene.flushDestroyed();
  }
}

// A dirty node's position comes from its local position and its parent's matrix alone; it must be
// the full product's last column to the bit (signed zeros, non-finite values) for every pose.
TEST_F(SceneTree, PositionOfADirtyNodeIsTheFullMatrixColumnToTheBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const host::Vec3 positions[] = {{0, 0, 0}, {-0.0f, -0.0f, -0.0f}, {1.5f, -0.0f, 2}, {-3, 0, -0.25f}, {inf, 1, 0}, {nan, 0, 0}};
  const host::Quat rotations[] = {{1, 0, 0, 0}, {1, -0.0f, -0.0f, -0.0f}, host::eulerToQuat({0, 90, 0}),
                                  host::eulerToQuat({0, 180, 0}), host::eulerToQuat({30, 45, 60}), {nan, 0, 0, 0}};
  const host::Vec3 scales[] = {{1, 1, 1}, {0, 2, -0.0f}, {-1, 1, 1}, {nan, 1, 1}};
  const auto bits = [](host::Vec3 v) {
    return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y), std::bit_cast<std::uint32_t>(v.z)};
  };
  for (const bool parented : {false, true}) {
    auto& parent = scene.createNode("Parent");
    parent.setLocalPosition({2, -0.0f, -1});
    parent.setLocalEulerAngles({0, 90, 0});
    parent.setLocalScale({2, -0.0f, 1});
    for (const host::Vec3& p : positions)
      for (const host::Quat& q : rotations)
        for (const host::Vec3& s : scales) {
          auto& node = scene.createNode("Node", parented ? &parent : nullptr);
          node.setLocalPosition(p);
          node.setLocalRotation(q);
          node.setLocalScale(s);
          const host::Vec3 fromColumn = node.position();  // dirty: not from the kept matrix
          EXPECT_EQ(bits(fromColumn), bits(host::Vec3(node.localToWorld()[3])))
              << "parented " << parented << " position " << p.x << "," << p.y << "," << p.z << " rotation " << q.w
              << "," << q.x << "," << q.y << "," << q.z << " scale " << s.x << "," << s.y << "," << s.z;
          scene.destroy(node);
        }
    scene.destroy(parent);
    scene.flushDestroyed();
  }
}

TEST_F(SceneTree, EulerAnglesApplyZThenXThenY) {
  auto& n = scene.createNode("N");
  n.setLocalEulerAngles({90, 90, 0});
  // X by 90 turns forward (+Z) to down (-Y); Y by 90 afterwards leaves it pointing down.
  expectVec(n.forward(), {0, -1, 0});
  // Right (+X): Z by 0, X keeps it, Y by 90 turns it to -Z.
  expectVec(n.right(), {0, 0, -1});
  n.setLocalEulerAngles({0, 90, 22.5f});
  expectVec(n.forward(), {1, 0, 0});
  expectVec(n.localEulerAngles(), {0, 90, 22.5f}, 1e-3f);
  n.setLocalEulerAngles({30, 200, 310});
  expectVec(n.localEulerAngles(), {30, 200, 310}, 1e-3f);
}

TEST_F(SceneTree, SetForwardLooksAlongTheDirectionWithWorldUp) {
  auto& n = scene.createNode("N");
  n.setForward({-1.5f, 1, 0});
  expectVec(n.forward(), glm::normalize(host::Vec3{-1.5f, 1, 0}));
  EXPECT_NEAR(n.right().y, 0, kEps);  // no roll: right stays horizontal
  EXPECT_GT(n.up().y, 0);
  n.setForward({0, 0, 0});  // a zero facing is ignored
  expectVec(n.forward(), {0, 0, 1});
  n.setForward({0, -1, 0});  // straight down still gives a valid rotation
  expectVec(n.forward(), {0, -1, 0});
}

TEST_F(SceneTree, FindByPathTagAndSiblingOrder) {
  auto& root = scene.createNode("Root");
  auto& tention = scene.createNode("Tention", &root);
  auto& gage = scene.createNode("Gage", &tention);
  auto& level = scene.createNode("Level", &tention);
  level.setTag("Player");
  EXPECT_EQ(root.find("Tention/Gage"), &gage);
  EXPECT_EQ(root.find("Tention/Missing"), nullptr);
  EXPECT_EQ(scene.findByTag("Player"), &level);
  tention.setActive(false);
  EXPECT_EQ(scene.findByTag("Player"), nullptr);  // tags are searched among active nodes
  EXPECT_EQ(root.find("Tention/Level"), &level);  // paths reach inactive nodes
  EXPECT_FALSE(level.activeInHierarchy());
  EXPECT_TRUE(level.activeSelf());
  gage.moveToLastSibling();
  EXPECT_EQ(tention.children().back(), &gage);
  EXPECT_EQ(level.siblingIndex(), 0);
}

TEST_F(SceneTree, ComponentQueriesSkipInactiveNodes) {
  auto& root = scene.createNode("Root");
  auto& a = scene.createNode("A", &root);
  auto& b = scene.createNode("B", &root);
  a.addComponent<Marker>();
  auto& mb = b.addComponent<Marker>();
  a.setActive(false);
  EXPECT_EQ(root.getComponentInChildren<Marker>(), &mb);
  EXPECT_EQ(root.getComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root.getComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(b.getComponentInParent<Marker>(), &mb);
}

TEST_F(SceneTree, AllNodesListsPrototypesToo) {
  test::TempDir& assets = h.assets;
  assets.write("Object/Box.json", R"({"name": "Box", "hideFlags": 8, "children": [{"name": "Lid"}]})");
  scene.createNode("Scene");
  h.engine.resources().loadTemplate("Object/Box");
  std::vector<std::string> names;
  for (host::Node* n : scene.allNodes()) names.push_back(n->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Scene", "Box", "Lid"}));
  host::Node& proto = h.engine.resources().loadTemplate("Object/Box");
  EXPECT_TRUE(proto.isPrototype());
  EXPECT_FALSE(proto.activeInHierarchy());
  EXPECT_EQ(proto.hideFlags(), 8);
  host::Node& copy = h.engine.resources().instantiate("Object/Box");
  EXPECT_FALSE(copy.isPrototype());
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_NE(copy.find("Lid"), nullptr);
}

}  // namespace
