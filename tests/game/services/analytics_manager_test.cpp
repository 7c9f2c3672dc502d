// The analytics manager on the simulated phone SDK: start-up before the first frame, the two
// events' payloads and log lines, and the single registration.

#include "game/services/analytics_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/phone_run.h"

namespace {

using game::AnalyticsManager;
using platform::EventPayload;
using testing::ElementsAre;
using testing::IsEmpty;

AnalyticsManager& createManager(test::PhoneRun& run, const std::string& nodeName = "Analytics") {
  return run.create<AnalyticsManager>(nodeName, [](AnalyticsManager& m) {
    m.analyticsKey = "dev-key-789";
    m.androidID = "com.example.sushi";
    m.iphoneID = "id000000";
  });
}

TEST(AnalyticsManager, StartsTheSdkBeforeItsFirstFrameWithoutLoggingTheKey) {
  test::PhoneRun run;
  createManager(run);
  EXPECT_THAT(run.lines(), IsEmpty());
  EXPECT_EQ(run.phone().analytics.initializeCount(), 0);

  run.runFrames(3);
  EXPECT_THAT(run.lines(), ElementsAre("0\tInitializeAnalytics"));
  EXPECT_THAT(run.phone().analytics.calls(), ElementsAre("set developer key", "set app id", "initialize"));
  EXPECT_TRUE(run.phone().analytics.startedWithKey("dev-key-789"));
  EXPECT_EQ(run.phone().analytics.appId(), "com.example.sushi");
  EXPECT_EQ(run.phone().analytics.callbackReceiver(), platform::AttributionAnalytics::kCallbackReceiver);
}

TEST(AnalyticsManager, PurchaseAndClearEventsCarryTheirPayloadsInOrder) {
  struct Case {
    std::function<void(AnalyticsManager&)> send;
    std::string line;
    std::string event;
    EventPayload payload;
  };
  const Case cases[] = {
      {[](AnalyticsManager& m) { m.SendPurchaseEvent("gem_pack", "JPY", 120.0f, 1); },
       "SendPurchaseEvent(gem_pack, 120, JPY, 1)", "purchase",
       {{"id", "gem_pack"}, {"currency", "JPY"}, {"revenue", "120"}, {"quantity", "1"}}},
      {[](AnalyticsManager& m) { m.SendPurchaseEvent("coin pack", "USD", 0.99f, -2); },
       "SendPurchaseEvent(coin pack, 0.99, USD, -2)", "purchase",
       {{"id", "coin pack"}, {"currency", "USD"}, {"revenue", "0.99"}, {"quantity", "-2"}}},
      {[](AnalyticsManager& m) { m.SendClearEvent(3, 12, 45.5f); },
       "SendClearEvent(3, 12, 45.5)", "clear", {{"level", "3"}, {"score", "12"}, {"play_time", "45.5"}}},
      // Seven significant digits at most: the shortest round-trip form would read 33.333332.
      {[](AnalyticsManager& m) { m.SendClearEvent(-1, 0, 100.0f / 3.0f); },
       "SendClearEvent(-1, 0, 33.33333)", "clear", {{"level", "-1"}, {"score", "0"}, {"play_time", "33.33333"}}},
  };
  test::PhoneRun run;
  AnalyticsManager& manager = createManager(run);
  run.runFrames(1);
  for (const Case& c : cases) {
    run.clearLines();
    c.send(manager);
    EXPECT_THAT(run.lines(), ElementsAre("0\t" + c.line));
    ASSERT_FALSE(run.phone().analytics.sentEvents().empty());
    EXPECT_EQ(run.phone().analytics.sentEvents().back().name, c.event);
    EXPECT_EQ(run.phone().analytics.sentEvents().back().payload, c.payload);
  }
  EXPECT_EQ(run.phone().analytics.sentEvents().size(), std::size(cases));
}

TEST(AnalyticsManager, SecondCopyDestroysItsNodeAndNeverStartsTheSdkAgain) {
  test::PhoneRun run;
  AnalyticsManager& first = createManager(run);
  AnalyticsManager& second = createManager(run, "Analytics (copy)");
  const host::NodeRef secondNode(&second.node());
  run.runFrames(2);
  EXPECT_FALSE(secondNode);
  EXPECT_EQ(run.phone().analytics.initializeCount(), 1);
  EXPECT_THAT(run.lines(), ElementsAre("0\tInitializeAnalytics"));
  EXPECT_EQ(AnalyticsManager::Instance(), &first);
  EXPECT_TRUE(first.node().survivesSceneLoad());
}

}  // namespace
