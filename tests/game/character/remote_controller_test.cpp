// The character helper: exclusive bool motions and triggers, guarded parallel runs, colliders
// sized from the model's meshes (the capsule axis table, scale and centre offsets), overlap probes
// with each shape, and the shader swap on per-renderer materials.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/character/remote_controller.h"
#include "game/motion/multi_coroutine.h"
#include "host/engine.h"
#include "host/log.h"
#include "host/physics/colliders.h"
#include "host/physics/physics.h"
#include "host/render/animator.h"
#include "host/render/mesh_filter.h"
#include "host/render/mesh_renderer.h"

namespace {

using game::RemoteController;
using host::Vec3;
using ColliderType = RemoteController::ColliderType;

// A headless engine on the project's assets (the shaders are real) with physics installed.
struct CharacterFixture {
  CharacterFixture() : engine(config()) {
    host::Physics::install(engine);
    host::Log::setEnabled(true);
    engine.runFrame();
  }
  ~CharacterFixture() { host::Log::setEnabled(false); }
  static host::EngineConfig config() {
    host::EngineConfig c;
    c.fixedDelta = 0.1f;
    return c;
  }

  // A model node at `position` and `scale` whose own mesh measures `meshSize`, with an Animator
  // declaring the "Sample" parameters and the controller.
  RemoteController& model(Vec3 meshSize, Vec3 position = {0, 0, 0}, Vec3 scale = {1, 1, 1}) {
    host::Node& node = engine.scene().createNode("Model");
    node.setPosition(position);
    node.setLocalScale(scale);
    node.addComponent<host::MeshFilter>().setMesh(host::MeshShape::Box, meshSize);
    node.addComponent<host::MeshRenderer>();
    auto& animator = node.addComponent<host::Animator>();
    animator.addBool("Sample");
    animator.addTrigger("Sample");
    return node.addComponent<RemoteController>();
  }
  // A small static box collider, as something for the probes to find.
  host::BoxCollider& obstacle(const char* name, Vec3 position) {
    host::Node& node = engine.scene().createNode(name);
    node.setPosition(position);
    auto& box = node.addComponent<host::BoxCollider>();
    box.setSize(Vec3{0.1f});
    return box;
  }
  static bool Found(const std::vector<host::Ref<host::Collider>>& hits, const host::Collider& collider) {
    return std::find(hits.begin(), hits.end(), host::Ref<host::Collider>(&collider)) != hits.end();
  }

  host::Engine engine;
  host::LogCapture log;
};

struct CapsuleCase {
  Vec3 mesh;
  host::Axis axis;
  float height, radius;
};

class RemoteControllerCapsule : public ::testing::TestWithParam<CapsuleCase> {};

TEST_P(RemoteControllerCapsule, TheLastAxisTestThatHoldsPicksTheAxisAndItsHeightAndRadius) {
  const CapsuleCase c = GetParam();
  CharacterFixture f;
  RemoteController& controller = f.model(c.mesh, {5, 0, 0});
  controller.GenerateCollider(ColliderType::Capsule);
  EXPECT_TRUE(f.log.contains("GenerateCollider(Capsule)"));
  const auto* capsule = controller.node().getComponent<host::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(capsule->direction(), c.axis);
  EXPECT_FLOAT_EQ(capsule->height(), c.height);
  EXPECT_FLOAT_EQ(capsule->radius(), c.radius);
  EXPECT_EQ(capsule->center(), Vec3(0, 0, 0)) << "the renderers sit at the node: no offset";
}

// (3, 2, 1): x > y sets X, then y > z overrides it with Y; z > x does not hold. (2, 2, 2): none holds.
INSTANTIATE_TEST_SUITE_P(Meshes, RemoteControllerCapsule,
                         ::testing::Values(CapsuleCase{{1, 2, 3}, host::Axis::Z, 3, 1},
                                           CapsuleCase{{3, 2, 1}, host::Axis::Y, 2, 1.5f},
                                           CapsuleCase{{2, 2, 2}, host::Axis::Y, 2, 1},
                                           CapsuleCase{{3, 1, 2}, host::Axis::X, 3, 1}));

TEST(RemoteControllerGenerate, ASphereOnAScaledUnitMeshHasRadiusOneHalf) {
  CharacterFixture f;
  RemoteController& controller = f.model({1, 1, 1}, {0, 0, 0}, {2, 2, 2});
  controller.GenerateCollider(ColliderType::Sphere);
  const auto* sphere = controller.node().getComponent<host::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_FLOAT_EQ(sphere->radius(), 0.5f) << "mesh size 2 in the world, divided by the scale 2";
}

TEST(RemoteControllerGenerate, ABoxSitsAtTheRenderersOffsetFromTheNodeInWorldUnits) {
  CharacterFixture f;
  host::Node& root = f.engine.scene().createNode("Model");
  root.setPosition({5, 0, 0});
  host::Node& body = f.engine.scene().createNode("Body", &root);
  body.setLocalPosition({0, 1, 0});
  body.addComponent<host::MeshFilter>().setMesh(host::MeshShape::Box, {1, 2, 1});
  body.addComponent<host::MeshRenderer>();
  auto& controller = root.addComponent<RemoteController>();
  controller.GenerateCollider(ColliderType::Box);
  controller.GenerateCollider(ColliderType::Box);
  const auto boxes = root.getComponentsInChildren<host::BoxCollider>();
  ASSERT_EQ(boxes.size(), 2u) << "every call adds one more";
  EXPECT_EQ(boxes[0]->center(), Vec3(0, 1, 0));
  EXPECT_EQ(boxes[0]->size(), Vec3(1, 2, 1));
}

TEST(RemoteControllerGenerate, TheCharacterControllerTakesTheYSizeAndTheLargerOfXAndZ) {
  CharacterFixture f;
  RemoteController& controller = f.model({2, 4, 1}, {0, 3, 0}, {2, 2, 2});
  controller.GenerateCharacterController();
  EXPECT_TRUE(f.log.contains("GenerateCharacterController"));
  const auto* character = controller.node().getComponent<host::CharacterController>();
  ASSERT_NE(character, nullptr);
  // The mesh measures (4, 8, 2) in the world; divided by the scale, B is (2, 4, 1).
  EXPECT_FLOAT_EQ(character->height(), 4.0f);
  EXPECT_FLOAT_EQ(character->radius(), 1.0f);
  EXPECT_EQ(character->center(), Vec3(0, 0, 0));
}

TEST(RemoteControllerGenerate, AnUndefinedKindAddsNothingAndProbesNothing) {
  CharacterFixture f;
  RemoteController& controller = f.model({1, 1, 1});
  controller.GenerateCollider(static_cast<ColliderType>(3));
  EXPECT_TRUE(f.log.contains("GenerateCollider(3)"));
  EXPECT_EQ(controller.node().getComponent<host::Collider>(), nullptr);
  controller.GenerateCollider(ColliderType::Box);
  EXPECT_EQ(controller.HitCollider(static_cast<ColliderType>(3)), std::nullopt);
  EXPECT_TRUE(f.log.contains("HitCollider(3)"));
}

TEST(RemoteControllerHit, TheBoxProbeScalesItsSizeButNotItsRotation) {
  CharacterFixture f;
  RemoteController& controller = f.model({1, 1, 1}, {0, 0, 0}, {2, 1, 1});
  controller.GenerateCollider(ColliderType::Box);     // size (1, 1, 1)
  controller.node().setLocalEulerAngles({0, 90, 0});  // never applied to the probe
  const auto& near = f.obstacle("Near", {0.9f, 0, 0});   // inside half-extent 1 along x
  const auto& far = f.obstacle("Far", {0, 0, 0.8f});     // beyond half-extent 0.5 along z
  const auto hits = controller.HitCollider(ColliderType::Box);
  ASSERT_TRUE(hits.has_value());
  EXPECT_TRUE(f.log.contains("HitCollider(Box)"));
  EXPECT_TRUE(CharacterFixture::Found(*hits, near));
  EXPECT_FALSE(CharacterFixture::Found(*hits, far));
}

TEST(RemoteControllerHit, TheSphereProbeGrowsWithTheLargestScaleComponent) {
  CharacterFixture f;
  RemoteController& controller = f.model({1, 1, 1}, {0, 0, 0}, {1, 2, 1});
  controller.GenerateCollider(ColliderType::Sphere);  // radius 0.5, times the largest scale 2 in the probe
  const auto& near = f.obstacle("Near", {0, 0, 0.92f});
  const auto& far = f.obstacle("Far", {0, 0, 1.2f});
  const auto hits = controller.HitCollider(ColliderType::Sphere);
  ASSERT_TRUE(hits.has_value());
  EXPECT_TRUE(CharacterFixture::Found(*hits, near));
  EXPECT_FALSE(CharacterFixture::Found(*hits, far));
}

TEST(RemoteControllerHit, TheCapsuleProbeRunsAlongItsAxisWithAnUnscaledRadius) {
  CharacterFixture f;
  RemoteController& controller = f.model({1, 1, 4}, {0, 0, 0}, {2, 2, 2});
  controller.GenerateCollider(ColliderType::Capsule);  // axis Z, height 4, radius 0.5 in local units
  const auto& alongAxis = f.obstacle("AlongAxis", {0, 0, 2.4f});  // end point 2 plus radius 0.5
  const auto& aside = f.obstacle("Aside", {0.8f, 0, 0});           // only a scaled radius would reach
  const auto hits = controller.HitCollider(ColliderType::Capsule);
  ASSERT_TRUE(hits.has_value());
  EXPECT_TRUE(CharacterFixture::Found(*hits, alongAxis));
  EXPECT_FALSE(CharacterFixture::Found(*hits, aside));
}

TEST(RemoteControllerHit, TheCharacterControllerProbeReachesHalfItsHeightPlusItsRadius) {
  CharacterFixture f;
  RemoteController& controller = f.model({1, 2, 1}, {0, 1, 0});
  controller.GenerateCharacterController();  // height 2, radius 0.5
  // End points (0, 0, 0) and (0, 2, 0) with radius 0.5: the probe reaches up to y = 2.5.
  const auto& above = f.obstacle("Above", {0, 2.4f, 0});
  const auto& beyond = f.obstacle("Beyond", {0, 2.7f, 0});
  const auto hits = controller.HitCharacterController();
  EXPECT_TRUE(f.log.contains("HitCharacterController"));
  EXPECT_TRUE(CharacterFixture::Found(hits, above));
  EXPECT_FALSE(CharacterFixture::Found(hits, beyond));
  EXPECT_TRUE(CharacterFixture::Found(hits, *controller.node().getComponent<host::CharacterController>()));
}

TEST(RemoteControllerAnimation, BoolMotionsAreExclusiveAndTheOneAlreadyOnEndsOn) {
  CharacterFixture f;
  RemoteController& controller = f.model({1, 1, 1});
  auto& animator = *controller.node().getComponent<host::Animator>();
  controller.BoolAnimation(RemoteController::BoolMotionType::Sample);
  EXPECT_TRUE(animator.getBool("Sample"));
  controller.BoolAnimation(RemoteController::BoolMotionType::Sample);
  EXPECT_TRUE(animator.getBool("Sample")) << "off and back on in the same call";
  EXPECT_EQ(controller.Status.boolMotionType, RemoteController::BoolMotionType::Sample);
  controller.TriggerAnimation(RemoteController::TriggerMotionType::Sample);
  EXPECT_TRUE(animator.getTrigger("Sample"));
}

// A routine that counts its steps and waits a frame after each.
host::Sequence Counting(int* steps, int count) {
  for (int i = 0; i < count; ++i) {
    ++*steps;
    co_yield host::nextFrame;
  }
}

TEST(RemoteControllerRun, InturruptWithNoRunStartsAtOnceAndClearsItsRecordWhenDone) {
  CharacterFixture f;
  RemoteController& controller = f.model({1, 1, 1});
  int steps = 0;
  const host::SequenceHandle run = controller.start(controller.RunCorutines(
      RemoteController::RunType::Inturrupt, game::SystemFunc::Members(Counting(&steps, 2))));
  EXPECT_TRUE(f.log.contains("RunCoroutines(Inturrupt, Sequence[])"));
  EXPECT_EQ(steps, 1) << "the routine's first step runs inside the start";
  ASSERT_TRUE(controller.Status.enumerators.has_value());
  EXPECT_EQ(controller.Status.enumerators->routineCount, 1u);
  for (int frame = 0; frame < 4 && run.running(); ++frame) f.engine.runFrame();
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(run.running());
  EXPECT_FALSE(controller.Status.enumerators.has_value());
}

TEST(RemoteControllerRun, WaitingStartsAtItsFirstLookAfterTheActiveRunHasCleared) {
  CharacterFixture f;
  RemoteController& controller = f.model({1, 1, 1});
  int first = 0, second = 0;
  controller.start(controller.RunCorutines(RemoteController::RunType::Waiting,
                                           game::SystemFunc::Members(Counting(&first, 3))));
  controller.start(controller.RunCorutines(RemoteController::RunType::Waiting,
                                           game::SystemFunc::Members(Counting(&second, 1))));
  EXPECT_EQ(second, 0);
  int framesUntilSecond = 0;
  while (second == 0 && framesUntilSecond < 10) {
    f.engine.runFrame();
    ++framesUntilSecond;
    EXPECT_EQ(first, std::min(3, 1 + framesUntilSecond));
    if (second == 0) {
      EXPECT_TRUE(controller.Status.enumerators.has_value()) << "frame " << framesUntilSecond;
    }
  }
  // The first runner passes on frames 0 to 3 (its routine finishes in the fourth pass) and ends on
  // frame 4, where the first run clears its record; the waiting run looks after it in that frame.
  EXPECT_EQ(framesUntilSecond, 4);
  EXPECT_EQ(second, 1);
}

TEST(RemoteControllerRun, InturruptStopsTheEarlierRunnerAndItsRoutinesWithIt) {
  CharacterFixture f;
  RemoteController& controller = f.model({1, 1, 1});
  int first = 0, second = 0;
  const host::SequenceHandle earlier = controller.start(controller.RunCorutines(
      RemoteController::RunType::Inturrupt, game::SystemFunc::Members(Counting(&first, 10))));
  f.engine.runFrame();
  EXPECT_EQ(first, 2);
  const host::SequenceHandle later = controller.start(controller.RunCorutines(
      RemoteController::RunType::Inturrupt, game::SystemFunc::Members(Counting(&second, 10))));
  EXPECT_EQ(second, 1);
  for (int frame = 0; frame < 3; ++frame) f.engine.runFrame();
  EXPECT_EQ(first, 2) << "the earlier routines stopped where they were";
  EXPECT_EQ(second, 4);
  EXPECT_FALSE(earlier.running()) << "its runner was stopped, so it cleared the record and ended";
  EXPECT_TRUE(later.running());
  // The interrupted run clears the record on its way out, although the later run had recorded its own.
  EXPECT_FALSE(controller.Status.enumerators.has_value());
}

TEST(RemoteControllerShader, SwapsTheOwnMaterialOfEveryActiveRendererAndLeavesSharedOnesAlone) {
  CharacterFixture f;
  RemoteController& controller = f.model({1, 1, 1});
  host::Node& arm = f.engine.scene().createNode("Arm", &controller.node());
  arm.addComponent<host::MeshFilter>();
  auto& armRenderer = arm.addComponent<host::MeshRenderer>();
  host::Node& stowed = f.engine.scene().createNode("Stowed", &controller.node());
  stowed.addComponent<host::MeshFilter>();
  auto& stowedRenderer = stowed.addComponent<host::MeshRenderer>();
  stowed.setActive(false);
  host::Node& bystander = f.engine.scene().createNode("Bystander");
  bystander.addComponent<host::MeshFilter>();
  auto& bystanderRenderer = bystander.addComponent<host::MeshRenderer>();

  controller.ChangeShader(RemoteController::ShaderType::Dissolve);
  EXPECT_TRUE(f.log.contains("ChangeShader(Dissolve)"));
  const auto* body = controller.node().getComponent<host::MeshRenderer>();
  ASSERT_NE(body->drawnMaterial().shader(), nullptr);
  EXPECT_EQ(body->drawnMaterial().shader()->path, "Shader/Dissolve");
  EXPECT_EQ(armRenderer.drawnMaterial().shader()->path, "Shader/Dissolve");
  EXPECT_EQ(stowedRenderer.drawnMaterial().shader()->path, "Shader/Standard") << "inactive nodes are skipped";
  EXPECT_EQ(bystanderRenderer.drawnMaterial().shader()->path, "Shader/Standard");
  EXPECT_EQ(body->sharedMaterial().shader()->path, "Shader/Standard") << "the shared material is untouched";
  EXPECT_NE(body->drawnMaterial().shader()->fragmentSource.find("discard"), std::string::npos);

  controller.ChangeShader(static_cast<RemoteController::ShaderType>(5));
  EXPECT_TRUE(f.log.contains("ChangeShader(5)"));
  EXPECT_EQ(body->drawnMaterial().shader()->path, "Shader/Dissolve") << "a missing shader changes nothing";
}

}  // namespace
