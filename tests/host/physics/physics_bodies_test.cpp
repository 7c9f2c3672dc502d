// Rigid bodies in the frame: falling and sleeping, riding on a moving board, kinematic switching,
// compound bodies, ownership changes, scene data and reproducible runs.
#include <bit>
#include <cmath>
#include <numbers>
#include <ostream>

#include "physics_fixture.h"

namespace {

using host::Vec3;
using test::expectNear;

struct PhysicsBodies : test::PhysicsFixture {};

TEST_F(PhysicsBodies, DynamicBodyFallsComesToRestAndSleepsWhileKinematicOnesStay) {
  ground();
  host::Node& crate = node("Crate", {0, 2, 0});
  box(crate, {0.5f, 0.5f, 0.5f});
  auto& crateBody = body(crate);
  host::Node& lift = node("Lift", {3, 1, 0});
  box(lift, {1, 0.2f, 1});
  auto& liftBody = body(lift, true);

  frames(10);
  EXPECT_NEAR(crateBody.velocity().y, -9.81f * 0.2f, 1e-3f);
  EXPECT_NEAR(crate.position().y, 2 - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
  frames(200);
  EXPECT_NEAR(crate.position().y, 0.25f, 0.01f);
  EXPECT_NEAR(crate.up().y, 1, 1e-4f);
  EXPECT_TRUE(crateBody.isSleeping());
  EXPECT_FALSE(liftBody.isSleeping());
  expectNear(lift.position(), {3, 1, 0}, 0);
  expectNear(liftBody.velocity(), {0, 0, 0}, 0);
}

TEST_F(PhysicsBodies, VelocitiesMoveABodyWithoutGravity) {
  host::Node& drone = node("Drone", {0, 5, 0});
  box(drone, {1, 1, 1});
  auto& droneBody = body(drone);
  droneBody.setUseGravity(false);
  droneBody.setAngularDrag(0);
  droneBody.setVelocity({1, 0, 0});
  frames(50);
  expectNear(drone.position(), {1, 5, 0}, 1e-4f);
  expectNear(droneBody.velocity(), {1, 0, 0}, 1e-6f);

  droneBody.setVelocity({0, 0, 0});
  droneBody.setAngularVelocity({0, std::numbers::pi_v<float>, 0});
  frames(50);
  EXPECT_NEAR(drone.eulerAngles().y, 180, 0.05f);
  expectNear(drone.position(), {1, 5, 0}, 1e-4f);
}

struct BoardMotion {
  const char* name;
  bool boardIsKinematicBody;
  int framesPerMove;  // the board jumps this often...
  float step;         // ...by this far along x
};

void PrintTo(const BoardMotion& motion, std::ostream* out) { *out << motion.name; }

struct RidingOnABoard : test::PhysicsFixture, ::testing::WithParamInterface<BoardMotion> {};

// The placing: a kinematic piece carried by the player is lowered over a board, handed to the
// board keeping its world pose, released, and must then stay where it came to rest while the
// conveyor moves the board.
TEST_P(RidingOnABoard, ABoxReleasedOnABoardStaysWhereItCameToRest) {
  const BoardMotion motion = GetParam();
  host::Node& board = node("Board", {0, 0, 0});
  box(board, {2, 0.2f, 2});
  if (motion.boardIsKinematicBody) body(board, true);
  host::Node& player = node("Player", {3, 2, 0});
  host::Node& piece = node("Piece", {3.3f, 2.5f, -0.2f}, &player);
  piece.setEulerAngles({0, 90, 22.5f});
  box(piece, {0.6f, 0.36f, 0.34f}).setCenter({0, 0.02f, 0});
  auto& pieceBody = body(piece, true);
  pieceBody.setMass(0.2f);

  for (int i = 0; i < 10; ++i) {
    player.setPosition(player.position() + Vec3{-0.3f, -0.16f, 0});
    frames(1);
  }
  const auto under = physics.raycast(piece.position(), {0, -1, 0}, 10);
  ASSERT_TRUE(under);
  ASSERT_EQ(under->node.get(), &board);
  piece.setParent(under->node.get(), true);
  pieceBody.setKinematic(false);
  frames(150);
  // On a kinematic board it rests but stays awake: an awake kinematic body wakes what it touches.
  ASSERT_LT(glm::length(pieceBody.velocity()), 1e-3f) << "the piece came to rest on the board";
  EXPECT_NEAR(piece.position().y, 0.1f + 0.17f + 0.02f * std::cos(22.5f * std::numbers::pi_v<float> / 180), 0.03f);

  const Vec3 rest = piece.localPosition();
  float drift = 0;
  for (int frame = 1; frame <= 500; ++frame) {  // 10 s
    if (frame % motion.framesPerMove == 0) board.setPosition(board.position() + Vec3{motion.step, 0, 0});
    frames(1);
    drift = std::max(drift, glm::length(piece.localPosition() - rest));
  }
  EXPECT_LT(drift, 0.01f);
  EXPECT_EQ(piece.parent(), &board);
  EXPECT_NEAR(piece.position().x - board.position().x, rest.x, 0.01f);
  EXPECT_GT(board.position().x, 49.0f);
}

INSTANTIATE_TEST_SUITE_P(Conveyor, RidingOnABoard,
                         ::testing::Values(BoardMotion{"StaticBoardJumps", false, 10, 1.0f},
                                           BoardMotion{"KinematicBoardJumps", true, 10, 1.0f},
                                           BoardMotion{"StaticBoardSlides", false, 1, 0.1f},
                                           BoardMotion{"KinematicBoardSlides", true, 1, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Heights and tilt of a tumbling box per frame, from its release until it sleeps.
struct Fall {
  std::vector<float> values;
  int sleptAt = -1;
};

Fall recordFall(test::PhysicsFixture& f, host::Node& piece, host::Rigidbody& pieceBody) {
  Fall fall;
  for (int frame = 0; frame < 400 && fall.sleptAt < 0; ++frame) {
    f.frames(1);
    const Vec3 p = piece.position();
    const host::Quat q = piece.rotation();
    fall.values.insert(fall.values.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    if (pieceBody.isSleeping()) fall.sleptAt = frame;
  }
  return fall;
}

TEST_F(PhysicsBodies, SwitchingKinematicAndBackThreeTimesBehavesLikeAFreshBody) {
  ground();
  const Vec3 start{0.5f, 1.5f, -0.25f}, tilt{20, 0, 35};
  host::Node& fresh = node("Fresh", start);
  fresh.setEulerAngles(tilt);
  box(fresh, {0.6f, 0.3f, 0.4f});
  const Fall expected = recordFall(*this, fresh, body(fresh));
  ASSERT_GT(expected.sleptAt, 20) << "it falls, tumbles and sleeps";
  scene.destroy(fresh);
  frames(1);

  host::Node& piece = node("Piece", start);
  piece.setEulerAngles(tilt);
  box(piece, {0.6f, 0.3f, 0.4f});
  auto& pieceBody = body(piece, true);
  for (int round = 0; round < 3; ++round) {
    frames(3);
    pieceBody.setKinematic(false);
    frames(8 + round * 5);  // falling, on one round landing
    EXPECT_LT(piece.position().y, start.y);
    pieceBody.setKinematic(true);
    EXPECT_EQ(pieceBody.velocity(), Vec3(0.0f));
    frames(3);
    EXPECT_FALSE(pieceBody.isSleeping());
    piece.setPosition(start);
    piece.setEulerAngles(tilt);
  }
  frames(1);
  pieceBody.setKinematic(false);
  const Fall replay = recordFall(*this, piece, pieceBody);
  EXPECT_EQ(replay.sleptAt, expected.sleptAt);
  ASSERT_EQ(replay.values.size(), expected.values.size());
  float worst = 0;
  for (std::size_t i = 0; i < replay.values.size(); ++i)
    worst = std::max(worst, std::fabs(replay.values[i] - expected.values[i]));
  EXPECT_LT(worst, 1e-5f);
}

TEST_F(PhysicsBodies, CollidersOnChildrenAndOffCentreShapesMoveAsOneBody) {
  ground();
  host::Node& bar = node("Bar", {0, 2, 0});
  auto& barBody = body(bar);
  host::Node& left = node("Left", {-1, 2, 0}, &bar);
  box(left, {0.5f, 0.5f, 0.5f});
  host::Node& right = node("Right", {1, 2.3f, 0}, &bar);
  box(right, {0.5f, 0.5f, 0.5f});
  host::Node& lifted = node("Lifted", {5, 2, 0});
  box(lifted, {1, 1, 1}).setCenter({0, 0.5f, 0});
  auto& liftedBody = body(lifted);

  frames(250);
  EXPECT_TRUE(barBody.isSleeping());
  // The bar tipped until both boxes stand on an edge, turned by the slope of their offset.
  const float slope = std::atan2(0.3f, 2.0f);
  EXPECT_NEAR(left.position().y, 0.25f * (std::cos(slope) + std::sin(slope)), 0.005f);
  EXPECT_NEAR(right.position().y, left.position().y, 0.005f);
  EXPECT_NEAR(glm::length(right.position() - left.position()), std::sqrt(4 + 0.09f), 1e-4f);
  EXPECT_TRUE(liftedBody.isSleeping());
  EXPECT_NEAR(lifted.position().y, 0, 0.01f) << "the node sits under its shape's centre";
  EXPECT_NEAR(lifted.up().y, 1, 1e-4f);
}

TEST_F(PhysicsBodies, AColliderReparentedUnderABodyBecomesPartOfIt) {
  host::Node& cart = node("Cart", {0, 3, 0});
  box(cart, {1, 1, 1});
  body(cart);
  host::Node& loose = node("Loose", {5, 3, 0});
  box(loose, {0.5f, 0.5f, 0.5f});
  frames(5);
  EXPECT_EQ(loose.position().y, 3) << "a static collider floats";
  const auto before = physics.raycast({5, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(before);
  EXPECT_EQ(before->node.get(), &loose);

  loose.setParent(&cart, true);
  const float cartY = cart.position().y;
  const auto after = physics.raycast({5, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->node.get(), &cart);
  frames(10);
  EXPECT_LT(loose.position().y, 3 - 0.1f);
  EXPECT_NEAR(loose.position().y - cart.position().y, 3 - cartY, 1e-4f);
}

TEST_F(PhysicsBodies, ASleepingBodyFallsWhenWhatItRestsOnMovesAway) {
  host::Node& shelf = node("Shelf", {0, 1, 0});
  box(shelf, {1, 0.2f, 1});
  host::Node& crate = node("Crate", {0, 1.35f, 0});
  box(crate, {0.5f, 0.5f, 0.5f});
  auto& crateBody = body(crate);
  frames(200);
  ASSERT_TRUE(crateBody.isSleeping());
  shelf.setPosition({5, 1, 0});
  frames(20);
  EXPECT_FALSE(crateBody.isSleeping());
  EXPECT_LT(crate.position().y, 1.0f);
}

TEST_F(PhysicsBodies, SceneDataSetsTheDesignerFields) {
  h.assets.write("Scenes/Physics.json", R"({"nodes": [
    {"name": "Piece", "position": [0, 2, 0], "components": [
      {"type": "Rigidbody", "mass": 2, "isKinematic": true, "useGravity": false, "drag": 0.5, "angularDrag": 0.25},
      {"type": "CapsuleCollider", "center": [0, 0.5, 0], "radius": 0.25, "height": 3, "direction": "Z", "isTrigger": true}]},
    {"name": "Walker", "position": [10, 0, 0], "components": [
      {"type": "CharacterController", "center": [0, 1, 0], "radius": 0.3, "height": 1.8}]},
    {"name": "Crate", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 3]}]},
    {"name": "Ball", "position": [30, 0, 0], "components": [{"type": "SphereCollider", "radius": 2}]}]})");
  host::registerPhysicsComponents();
  h.engine.loadScene("Physics");

  const auto* pieceBody = scene.findByName("Piece")->getComponent<host::Rigidbody>();
  EXPECT_EQ(pieceBody->mass(), 2);
  EXPECT_TRUE(pieceBody->isKinematic());
  EXPECT_FALSE(pieceBody->useGravity());
  EXPECT_EQ(pieceBody->drag(), 0.5f);
  EXPECT_EQ(pieceBody->angularDrag(), 0.25f);
  const auto* capsule = scene.findByName("Piece")->getComponent<host::CapsuleCollider>();
  EXPECT_EQ(capsule->direction(), host::Axis::Z);
  EXPECT_TRUE(capsule->isTrigger());
  EXPECT_NEAR(physics.raycast({0, 2.5f, -5}, {0, 0, 1})->distance, 5 - 1.5f, 1e-5f);
  EXPECT_NEAR(physics.raycast({10, 5, 0}, {0, -1, 0})->point.y, 1.9f, 1e-5f);
  EXPECT_NEAR(physics.raycast({20, 0, -5}, {0, 0, 1})->point.z, -1.5f, 1e-5f);
  EXPECT_NEAR(physics.raycast({30, 5, 0}, {0, -1, 0})->point.y, 2, 1e-5f);
}

// A pile of mixed bodies, a compound one and a kinematic sweeper moved by code, at a frame time
// that does not divide the fixed step: every pose, every frame, as bits.
std::vector<std::uint32_t> runPile() {
  test::HeadlessEngine h(1.0f / 30);
  host::Scene& scene = h.engine.scene();
  host::Physics::install(h.engine);
  host::Node& ground = scene.createNode("Ground");
  ground.setPosition({0, -0.5f, 0});
  ground.addComponent<host::BoxCollider>().setSize({20, 1, 20});
  std::vector<host::Node*> bodies;
  for (int i = 0; i < 24; ++i) {
    host::Node& n = scene.createNode("Body" + std::to_string(i));
    n.setPosition({(i % 3) * 0.45f - 0.45f, 0.5f + i * 0.4f, (i % 2) * 0.3f});
    n.setEulerAngles({i * 17.0f, i * 29.0f, i * 7.0f});
    switch (i % 4) {
      case 0: n.addComponent<host::BoxCollider>().setSize({0.5f, 0.3f, 0.4f}); break;
      case 1: n.addComponent<host::SphereCollider>().setRadius(0.2f); break;
      case 2: n.addComponent<host::CapsuleCollider>().setRadius(0.15f); break;
      case 3:
        n.addComponent<host::BoxCollider>().setSize({0.3f, 0.3f, 0.3f});
        scene.createNode("Arm", &n).setLocalPosition({0.3f, 0, 0});
        n.children()[0]->addComponent<host::SphereCollider>().setRadius(0.15f);
        break;
    }
    n.addComponent<host::Rigidbody>();
    bodies.push_back(&n);
  }
  host::Node& sweeper = scene.createNode("Sweeper");
  sweeper.addComponent<host::BoxCollider>().setSize({0.3f, 1, 3});
  sweeper.addComponent<host::Rigidbody>().setKinematic(true);

  std::vector<std::uint32_t> bits;
  for (int frame = 0; frame < 150; ++frame) {
    sweeper.setPosition({-3 + frame * 0.03f, 0.5f, 0});
    h.engine.runFrame();
    for (const host::Node* n : bodies) {
      const Vec3 p = n->position();
      const host::Quat q = n->rotation();
      for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) bits.push_back(std::bit_cast<std::uint32_t>(v));
    }
  }
  EXPECT_LT(bodies.back()->position().y, 0.5f + 23 * 0.4f - 2) << "the pile fell";
  return bits;
}

TEST(PhysicsDeterminism, TwoRunsOfTheSameSceneGiveBitIdenticalPoses) {
  const auto first = runPile();
  const auto second = runPile();
  ASSERT_EQ(first.size(), second.size());
  std::size_t firstDifference = first.size();
  for (std::size_t i = 0; i < first.size() && firstDifference == first.size(); ++i)
    if (first[i] != second[i]) firstDifference = i;
  EXPECT_EQ(firstDifference, first.size()) << "pose values differ from index " << firstDifference;
}

}  // namespace
