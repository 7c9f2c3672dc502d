// Ray casts and overlap probes: containment, the hit node rule, nearest hits, penetration rather
// than bounds, triggers, and colliders leaving the world.
#include <functional>

#include "physics_fixture.h"

namespace {

using host::Vec3;
using test::expectNear;

struct PhysicsQueries : test::PhysicsFixture {};

struct ShapeCase {
  const char* name;
  // Puts a shape centred on `n` whose top is 0.5 above the node.
  std::function<void(host::Node& n)> add;
};

const ShapeCase kShapes[] = {
    {"Box", [](host::Node& n) { n.addComponent<host::BoxCollider>(); }},
    {"Sphere", [](host::Node& n) { n.addComponent<host::SphereCollider>(); }},
    {"CapsuleY",
     [](host::Node& n) {
       auto& c = n.addComponent<host::CapsuleCollider>();
       c.setRadius(0.25f);
       c.setHeight(1);
     }},
    {"CapsuleX", [](host::Node& n) { n.addComponent<host::CapsuleCollider>().setDirection(host::Axis::X); }},
    {"CapsuleZ", [](host::Node& n) { n.addComponent<host::CapsuleCollider>().setDirection(host::Axis::Z); }},
    {"CharacterController", [](host::Node& n) { n.addComponent<host::CharacterController>().setHeight(1); }},
};

TEST_F(PhysicsQueries, RayFromInsideAShapeSkipsItAndHitsWhatLiesBeyond) {
  ground();
  for (const ShapeCase& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    host::Node& piece = node(shape.name, {0, 1, 0});
    shape.add(piece);

    const auto beyond = physics.raycast({0, 1, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->colliderNode->name(), "Ground");
    EXPECT_NEAR(beyond->distance, 1, 1e-5f);
    expectNear(beyond->point, {0, 0, 0});
    expectNear(beyond->normal, {0, 1, 0});
    // Also from a point inside but off the centre, and with the piece part of a body.
    EXPECT_EQ(struck({0.1f, 1.2f, 0.1f}, {0, -1, 0}), "Ground");
    body(piece, true);
    EXPECT_EQ(struck({0.1f, 1.2f, 0.1f}, {0, -1, 0}), "Ground");

    // From outside, the same shape is what the ray strikes first.
    const auto onTop = physics.raycast({0, 3, 0}, {0, -1, 0});
    ASSERT_TRUE(onTop);
    EXPECT_EQ(onTop->colliderNode->name(), shape.name);
    EXPECT_NEAR(onTop->distance, 1.5f, 1e-5f);
    expectNear(onTop->normal, {0, 1, 0});
    scene.destroy(piece);
    frames(1);
  }
}

TEST_F(PhysicsQueries, HitNodeIsTheBodysNodeOrElseTheCollidersOwn) {
  host::Node& piece = node("Piece", {0, 2, 0});
  body(piece, true);
  host::Node& topping = node("Topping", {0, 2.2f, 0}, &piece);
  auto& toppingBox = box(topping, {0.5f, 0.2f, 0.5f});
  host::Node& board = node("Board", {3, 0, 0});
  box(board, {1, 0.2f, 1});
  host::Node& boardEdge = node("Edge", {3, 0.5f, 0}, &board);
  box(boardEdge, {0.2f, 0.2f, 0.2f});

  const auto onPiece = physics.raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(onPiece);
  EXPECT_EQ(onPiece->collider.get(), &toppingBox);
  EXPECT_EQ(onPiece->colliderNode.get(), &topping);
  EXPECT_EQ(onPiece->node.get(), &piece);

  // A static collider on a child of another static collider's node is its own hit node.
  const auto onEdge = physics.raycast({3, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(onEdge);
  EXPECT_EQ(onEdge->node.get(), &boardEdge);
  const auto onBoard = physics.raycast({3.4f, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(onBoard);
  EXPECT_EQ(onBoard->node.get(), &board);

  // A trigger moves with the body but is no part of its shape; it still reports the body's node.
  toppingBox.setTrigger(true);
  const auto onTrigger = physics.raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(onTrigger);
  EXPECT_EQ(onTrigger->node.get(), &piece);

  // Without an enabled body the collider stands on its own.
  piece.getComponent<host::Rigidbody>()->setEnabled(false);
  const auto unowned = physics.raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(unowned);
  EXPECT_EQ(unowned->node.get(), &topping);
}

TEST_F(PhysicsQueries, RayReportsTheNearestStrikeWithPointNormalAndDistance) {
  box(node("Near", {0, 0, 5}), {1, 1, 1});
  box(node("Far", {0, 0, 10}), {1, 1, 1});
  host::Node& turned = node("Turned", {5, 0, 0});
  turned.setEulerAngles({0, 45, 0});
  box(turned, {1, 1, 1});
  node("Ball", {0, 5, 0}).addComponent<host::SphereCollider>().setRadius(1);
  box(node("Distant", {0, -500, 0}), {1, 1, 1});

  const auto near = physics.raycast({0, 0, 0}, {0, 0, 2});  // any length of direction
  ASSERT_TRUE(near);
  EXPECT_EQ(near->colliderNode->name(), "Near");
  EXPECT_NEAR(near->distance, 4.5f, 1e-5f);
  expectNear(near->point, {0, 0, 4.5f});
  expectNear(near->normal, {0, 0, -1});

  // A face turned 45 degrees: its corner points at the ray.
  const auto edge = physics.raycast({0, 0.1f, 0}, {1, 0, 0});
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->colliderNode->name(), "Turned");
  EXPECT_NEAR(edge->distance, 5 - std::sqrt(0.5f), 1e-5f);

  // Off the sphere's centre the normal leans.
  const auto ball = physics.raycast({0.6f, 0, 0}, {0, 1, 0});
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->colliderNode->name(), "Ball");
  EXPECT_NEAR(ball->distance, 5 - 0.8f, 1e-5f);
  expectNear(ball->normal, {0.6f, -0.8f, 0});

  EXPECT_EQ(struck({0, 0, 0}, {0, 0, 1}, 4.4f), "") << "the box lies beyond the length";
  EXPECT_EQ(struck({0, 0, 0}, {0, 0, 1}, 4.6f), "Near");
  EXPECT_EQ(struck({0, 0, 0}, {0, -1, 0}), "Distant") << "an endless ray";
  EXPECT_EQ(struck({0, 0, 0}, {0, 0, 0}), "") << "no direction";
  EXPECT_EQ(struck({0, 0, 0}, {-1, 0, 0}), "");
}

TEST_F(PhysicsQueries, QueriesSeeWhatCodeChangedEarlierInTheFrame) {
  host::Node& crate = node("Crate", {0, 0, 5});
  auto& crateBox = box(crate, {1, 1, 1});
  EXPECT_EQ(struck({0, 0, 0}, {0, 0, 1}), "Crate");

  crate.setPosition({0, 3, 5});  // no frame in between
  EXPECT_EQ(struck({0, 0, 0}, {0, 0, 1}), "");
  EXPECT_EQ(struck({0, 3, 0}, {0, 0, 1}), "Crate");

  crateBox.setSize({1, 8, 1});
  EXPECT_EQ(struck({0, 0, 0}, {0, 0, 1}), "Crate");

  crate.setLocalScale({1, 0.1f, 1});
  EXPECT_EQ(struck({0, 0, 0}, {0, 0, 1}), "");
}

TEST_F(PhysicsQueries, CollidersTakeTheNodesWorldScale) {
  host::Node& big = node("Big", {0, 0, 0});
  big.setLocalScale({2, 2, 2});
  host::Node& inner = node("Inner", {0, 0, 0}, &big);
  box(inner, {1, 1, 1}).setCenter({0, 1, 0});  // centre at y = 2 in the world, half height 1
  const auto top = physics.raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->point.y, 3, 1e-5f);

  host::Node& tall = node("Tall", {10, 0, 0});
  tall.setLocalScale({1, 3, 1});
  tall.addComponent<host::SphereCollider>();  // the largest scale sets the radius
  EXPECT_NEAR(physics.raycast({10, 10, 0}, {0, -1, 0})->point.y, 1.5f, 1e-5f);
  EXPECT_NEAR(physics.raycast({0, 0, 0}, {1, 0, 0})->point.x, 10 - 1.5f, 1e-5f);

  host::Node& wide = node("Wide", {20, 0, 0});
  wide.setLocalScale({2, 1, 1});
  wide.addComponent<host::CapsuleCollider>().setDirection(host::Axis::X);  // 4 long, radius 0.5
  EXPECT_NEAR(physics.raycast({20, 0, 0}, {-1, 0, 0})->distance, 10 - 1.5f, 1e-5f) << "from inside: the next one";
  EXPECT_NEAR(physics.raycast({30, 0, 0}, {-1, 0, 0})->point.x, 22, 1e-5f);
}

struct OverlapCase {
  const char* name;
  std::function<std::vector<host::Ref<host::Collider>>(host::Physics&)> probe;
  bool overlaps;
};

// Targets: a unit box at (0, 0, 0), a sphere of radius 0.5 at (10, 0, 0), a Y capsule of radius
// 0.5 and height 2 at (20, 0, 0), and a unit box turned 45 degrees about Y at (30, 0, 0).
const OverlapCase kOverlaps[] = {
    {"sphere into box", [](host::Physics& p) { return p.overlapSphere({0.9f, 0, 0}, 0.5f); }, true},
    {"sphere touching box", [](host::Physics& p) { return p.overlapSphere({1, 0, 0}, 0.5f); }, true},
    {"sphere short of box", [](host::Physics& p) { return p.overlapSphere({1.01f, 0, 0}, 0.5f); }, false},
    {"sphere off box corner", [](host::Physics& p) { return p.overlapSphere({0.9f, 0.9f, 0}, 0.5f); }, false},
    {"box touching box", [](host::Physics& p) { return p.overlapBox({1, 0, 0}, {0.5f, 0.5f, 0.5f}); }, true},
    {"box short of box", [](host::Physics& p) { return p.overlapBox({1.02f, 0, 0}, {0.5f, 0.5f, 0.5f}); }, false},
    {"capsule into box", [](host::Physics& p) { return p.overlapCapsule({0.7f, -1, 0}, {0.7f, 1, 0}, 0.25f); }, true},
    {"capsule short of box", [](host::Physics& p) { return p.overlapCapsule({0.7f, -1, 0}, {0.7f, 1, 0}, 0.19f); }, false},
    {"capsule along box", [](host::Physics& p) { return p.overlapCapsule({-3, 0.7f, 0}, {3, 0.7f, 0}, 0.21f); }, true},
    {"box into sphere", [](host::Physics& p) { return p.overlapBox({10.6f, 0, 0}, {0.2f, 0.2f, 0.2f}); }, true},
    {"box off sphere", [](host::Physics& p) { return p.overlapBox({10.6f, 0.6f, 0}, {0.2f, 0.2f, 0.2f}); }, false},
    {"sphere touching sphere", [](host::Physics& p) { return p.overlapSphere({11, 0, 0}, 0.5f); }, true},
    {"sphere short of sphere", [](host::Physics& p) { return p.overlapSphere({11.01f, 0, 0}, 0.5f); }, false},
    {"capsule into sphere", [](host::Physics& p) { return p.overlapCapsule({9, 0.6f, 0}, {11, 0.6f, 0}, 0.2f); }, true},
    {"sphere onto capsule cap", [](host::Physics& p) { return p.overlapSphere({20, 1.29f, 0}, 0.3f); }, true},
    {"sphere above capsule cap", [](host::Physics& p) { return p.overlapSphere({20, 1.31f, 0}, 0.3f); }, false},
    {"sphere off capsule shoulder", [](host::Physics& p) { return p.overlapSphere({20.45f, 0.95f, 0.45f}, 0.1f); }, false},
    {"box against capsule side", [](host::Physics& p) { return p.overlapBox({20.99f, 0, 0}, {0.5f, 0.1f, 0.1f}); }, true},
    {"capsule beside capsule", [](host::Physics& p) { return p.overlapCapsule({21.01f, -1, 0}, {21.01f, 1, 0}, 0.5f); }, false},
    {"capsule into capsule", [](host::Physics& p) { return p.overlapCapsule({20.99f, -1, 0}, {20.99f, 1, 0}, 0.5f); }, true},
    {"sphere into turned face", [](host::Physics& p) { return p.overlapSphere({30.35f, 0, 0.35f}, 0.1f); }, true},
    {"sphere in turned box's bounds only", [](host::Physics& p) { return p.overlapSphere({30.6f, 0, 0.6f}, 0.1f); }, false},
    {"box in turned box's bounds only", [](host::Physics& p) { return p.overlapBox({30.65f, 0, 0.65f}, {0.05f, 0.05f, 0.05f}); }, false},
};

TEST_F(PhysicsQueries, OverlapsCountTouchingAndPenetratingShapesNotNearMisses) {
  box(node("Box", {0, 0, 0}), {1, 1, 1});
  node("Sphere", {10, 0, 0}).addComponent<host::SphereCollider>();
  node("Capsule", {20, 0, 0}).addComponent<host::CapsuleCollider>();
  host::Node& turned = node("Turned", {30, 0, 0});
  turned.setEulerAngles({0, 45, 0});
  box(turned, {1, 1, 1});
  for (const OverlapCase& c : kOverlaps) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.probe(physics).size(), c.overlaps ? 1u : 0u);
  }
}

TEST_F(PhysicsQueries, OverlapNamesEachColliderOfABody) {
  host::Node& piece = node("Piece", {0, 0, 0});
  body(piece, true);
  auto& left = box(node("Left", {-1, 0, 0}, &piece), {1, 1, 1});
  auto& right = box(node("Right", {1, 0, 0}, &piece), {1, 1, 1});
  box(node("Elsewhere", {0, 5, 0}), {1, 1, 1});

  const auto both = physics.overlapBox({0, 0, 0}, {0.6f, 0.1f, 0.1f});
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE((both[0].get() == &left && both[1].get() == &right) || (both[0].get() == &right && both[1].get() == &left));
  const auto one = physics.overlapSphere({1.6f, 0, 0}, 0.2f);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].get(), &right);
}

TEST_F(PhysicsQueries, TriggersCountInQueriesUnlessSwitchedOff) {
  box(node("Sensor", {0, 0, 3}), {1, 1, 1}).setTrigger(true);
  box(node("Wall", {0, 0, 6}), {1, 1, 1});
  EXPECT_TRUE(physics.queriesHitTriggers());
  EXPECT_EQ(struck({0, 0, 0}, {0, 0, 1}), "Sensor");
  EXPECT_EQ(physics.overlapSphere({0, 0, 3}, 0.1f).size(), 1u);

  physics.setQueriesHitTriggers(false);
  EXPECT_EQ(struck({0, 0, 0}, {0, 0, 1}), "Wall");
  EXPECT_TRUE(physics.overlapSphere({0, 0, 3}, 0.1f).empty());
}

TEST_F(PhysicsQueries, DeactivatedDisabledAndDestroyedCollidersLeaveQueries) {
  host::Node& holder = node("Holder", {0, 0, 0});
  host::Node& crate = node("Crate", {0, 0, 5}, &holder);
  auto& crateBox = box(crate, {1, 1, 1});
  host::Node& piece = node("Piece", {0, 3, 5});
  body(piece, true);
  host::Node& pieceLeft = node("PieceLeft", {-1, 3, 5}, &piece);
  box(pieceLeft, {1, 1, 1});
  box(node("PieceRight", {1, 3, 5}, &piece), {1, 1, 1});
  auto hits = [&](Vec3 at) { return !physics.overlapSphere(at, 0.1f).empty() || !struck(at - Vec3{0, 0, 5}, {0, 0, 1}).empty(); };
  ASSERT_TRUE(hits({0, 0, 5}));

  crate.setActive(false);
  EXPECT_FALSE(hits({0, 0, 5}));
  crate.setActive(true);
  EXPECT_TRUE(hits({0, 0, 5}));
  holder.setActive(false);
  EXPECT_FALSE(hits({0, 0, 5}));
  holder.setActive(true);
  crateBox.setEnabled(false);
  EXPECT_FALSE(hits({0, 0, 5}));
  crateBox.setEnabled(true);
  EXPECT_TRUE(hits({0, 0, 5}));

  // One collider of a body leaves; the body keeps the other.
  pieceLeft.setActive(false);
  EXPECT_FALSE(hits({-1, 3, 5}));
  EXPECT_TRUE(hits({1, 3, 5}));

  scene.destroy(crate);
  frames(1);
  EXPECT_FALSE(hits({0, 0, 5}));
  scene.destroy(piece);
  frames(1);
  EXPECT_FALSE(hits({1, 3, 5}));
}

}  // namespace
