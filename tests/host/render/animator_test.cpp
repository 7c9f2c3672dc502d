#include <gtest/gtest.h>

#include "host/log.h"
#include "host/node.h"
#include "host/render/animator.h"
#include "host/render/render_setup.h"
#include "test_support.h"

namespace {

TEST(Animator, ParametersFromSceneDataSwitchAndReadBack) {
  test::HeadlessEngine h;
  host::registerRenderComponents();
  h.assets.write("Scenes/Model.json", R"({"nodes": [{"name": "Model", "components": [
      {"type": "Animator", "bools": ["Sample", "Run"], "triggers": ["Jump"]}]}]})");
  h.engine.loadScene("Model");
  auto* animator = h.engine.scene().roots().front()->getComponent<host::Animator>();
  ASSERT_NE(animator, nullptr);

  EXPECT_FALSE(animator->getBool("Sample"));
  animator->setBool("Sample", true);
  EXPECT_TRUE(animator->getBool("Sample"));
  EXPECT_FALSE(animator->getBool("Run")) << "each bool is its own";
  animator->setBool("Sample", false);
  EXPECT_FALSE(animator->getBool("Sample"));

  animator->setTrigger("Jump");
  EXPECT_TRUE(animator->getTrigger("Jump"));
  h.engine.runFrame();
  EXPECT_TRUE(animator->getTrigger("Jump")) << "nothing consumes a trigger";
  animator->resetTrigger("Jump");
  EXPECT_FALSE(animator->getTrigger("Jump"));
}

TEST(Animator, UnknownOrMismatchedNamesChangeNothingAndSaySo) {
  test::HeadlessEngine h;
  host::Node& node = h.engine.scene().createNode("Chef");
  auto& animator = node.addComponent<host::Animator>();
  animator.addBool("Sample");
  animator.addTrigger("Wave");
  host::LogCapture log;

  animator.setBool("Wave", true);  // a trigger, not a bool
  animator.setTrigger("Sample");   // a bool, not a trigger
  animator.setBool("Missing", true);
  EXPECT_FALSE(animator.getBool("Wave"));
  EXPECT_FALSE(animator.getTrigger("Sample"));
  EXPECT_FALSE(animator.getBool("Missing"));
  EXPECT_TRUE(log.contains("Animator on \"Chef\": no bool parameter \"Wave\""));
  EXPECT_TRUE(log.contains("Animator on \"Chef\": no trigger parameter \"Sample\""));
  EXPECT_TRUE(log.contains("Animator on \"Chef\": no bool parameter \"Missing\""));
}

}  // namespace
