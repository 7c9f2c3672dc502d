// The rule every one-of-a-kind component follows, shown on the analytics manager.

#include "game/singleton.h"

#include <gtest/gtest.h>

#include "game/services/analytics_manager.h"
#include "platform/phone_run.h"

namespace {

using game::AnalyticsManager;

TEST(Singleton, InstanceBeforeRegistrationFindsTheFirstCopyAndKeepsIt) {
  test::PhoneRun run;
  host::Scene& scene = run.engine().scene();
  host::Node* nodes[2];
  {
    host::Scene::BuildScope building(scene);
    for (host::Node*& n : nodes) {
      n = &scene.createNode("Analytics");
      n->addComponent<AnalyticsManager>();
    }
  }
  AnalyticsManager* early = AnalyticsManager::Instance();
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early, nodes[0]->getComponent<AnalyticsManager>());

  // Both are created in scene order: the cached first one stays, the second goes.
  for (host::Node* n : nodes) scene.awaken(*n);
  const host::NodeRef second(nodes[1]);
  run.runFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(AnalyticsManager::Instance(), early);
  EXPECT_EQ(run.phone().analytics.initializeCount(), 1);
}

TEST(Singleton, ACopyCreatedAfterTheInstanceWasDestroyedTakesItsPlace) {
  test::PhoneRun run;
  auto& first = run.create<AnalyticsManager>("First");
  run.engine().scene().destroy(first.node());
  run.runFrames(1);
  EXPECT_EQ(AnalyticsManager::Instance(), nullptr);

  auto& next = run.create<AnalyticsManager>("Next");
  run.runFrames(1);
  EXPECT_EQ(AnalyticsManager::Instance(), &next);
  EXPECT_TRUE(next.node().survivesSceneLoad());
  EXPECT_TRUE(host::NodeRef(&next.node()));
}

TEST(Singleton, RegisteredInstanceOutlivesASceneLoad) {
  test::PhoneRun run;
  const auto scenes = run.engine().config().assetRoot / "Scenes";
  std::filesystem::create_directories(scenes);
  std::ofstream(scenes / "Next.json") << R"({"nodes": [{"name": "Other"}]})";
  auto& manager = run.create<AnalyticsManager>("Analytics");
  run.engine().loadScene("Next");
  run.runFrames(1);
  EXPECT_EQ(AnalyticsManager::Instance(), &manager);
  EXPECT_NE(run.engine().scene().findByName("Other"), nullptr);
}

}  // namespace
