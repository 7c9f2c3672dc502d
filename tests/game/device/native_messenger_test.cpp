// Native toasts and alerts: numbered carrier nodes, the plug-in calls, and the "Dismiss" reply
// coming back through the native-to-game channel.

#include "game/device/native_messenger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/device/native_message_adapter.h"
#include "platform/phone_run.h"

namespace {

using game::NativeUtils::NativeMessenger;
using testing::ElementsAre;
using testing::IsEmpty;

// The counter runs for the whole program, so names are taken relative to where it stands.
std::string carrierName(std::int32_t number) { return "NativeMessenger_" + std::to_string(number); }

host::Node* findNode(test::PhoneRun& run, const std::string& name) { return run.engine().scene().findByName(name); }

TEST(NativeMessenger, EveryCallNumbersANewCarrierAndToastsGoAtOnce) {
  test::PhoneRun run;
  const std::int32_t n = NativeMessenger::counter;
  NativeMessenger::ShowToast("first");
  NativeMessenger::ShowToast("second");
  ASSERT_NE(findNode(run, carrierName(n)), nullptr);
  EXPECT_TRUE(findNode(run, carrierName(n))->destroyPending());
  EXPECT_TRUE(findNode(run, carrierName(n + 1))->destroyPending());
  run.runFrames(1);
  EXPECT_EQ(findNode(run, carrierName(n)), nullptr);
  EXPECT_EQ(findNode(run, carrierName(n + 1)), nullptr);

  NativeMessenger::ShowAlert("third", {});
  run.runFrames(5);
  host::Node* alert = findNode(run, carrierName(n + 2));
  ASSERT_NE(alert, nullptr) << "an alert waits for the native side's reply";
  EXPECT_FALSE(alert->destroyPending());
  EXPECT_EQ(alert->components().front()->typeName(), "AndroidNativeMessageAdapter");

  const auto& calls = run.phone().nativeMessages.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].method, "showToast");
  EXPECT_THAT(calls[0].arguments, ElementsAre("first"));
  EXPECT_THAT(calls[1].arguments, ElementsAre("second"));
  EXPECT_EQ(calls[2].method, "showAlert");
  EXPECT_THAT(calls[2].arguments, ElementsAre("third", carrierName(n + 2), "Dismiss"));
  EXPECT_THAT(run.lines(), IsEmpty()) << "the plug-in adapter writes no log lines";
}

TEST(NativeMessenger, DismissReplyRunsThatAlertsCallbackOnceAndRemovesItsCarrier) {
  test::PhoneRun run;
  const std::int32_t n = NativeMessenger::counter;
  int firstCalls = 0, secondCalls = 0;
  NativeMessenger::ShowAlert("one", [&] { ++firstCalls; });
  NativeMessenger::ShowAlert("two", [&] { ++secondCalls; });
  run.runFrames(1);
  EXPECT_THAT(run.phone().nativeMessages.openAlerts(), ElementsAre(carrierName(n), carrierName(n + 1)));

  ASSERT_TRUE(run.phone().nativeMessages.closeAlert(carrierName(n + 1)));
  EXPECT_EQ(secondCalls, 0) << "the reply arrives in the frame loop";
  // A repeated reply in the same frame finds the carrier still there, but the callback has gone.
  run.phone().sdks.nativeChannel().post(carrierName(n + 1), "Dismiss");
  run.runFrames(1);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_EQ(firstCalls, 0);
  EXPECT_EQ(findNode(run, carrierName(n + 1)), nullptr);
  EXPECT_NE(findNode(run, carrierName(n)), nullptr);
  EXPECT_FALSE(run.phone().nativeMessages.closeAlert(carrierName(n + 1)));
}

TEST(NativeMessenger, ReplyToAnAlertWithoutCallbackOnlyRemovesItsCarrier) {
  test::PhoneRun run;
  const std::int32_t n = NativeMessenger::counter;
  NativeMessenger::ShowAlert("no callback", {});
  run.runFrames(1);
  ASSERT_TRUE(run.phone().nativeMessages.closeAlert(carrierName(n)));
  run.runFrames(1);
  EXPECT_EQ(findNode(run, carrierName(n)), nullptr);
}

TEST(NativeMessenger, ChannelDropsMessagesForMissingNodesAndUnknownOperations) {
  test::PhoneRun run;
  const std::int32_t n = NativeMessenger::counter;
  int calls = 0;
  NativeMessenger::ShowAlert("kept", [&] { ++calls; });
  auto& channel = run.phone().sdks.nativeChannel();
  channel.post("NoSuchNode", "Dismiss");
  channel.post(carrierName(n), "Close");
  run.runFrames(1);
  EXPECT_EQ(channel.pendingCount(), 0u);
  EXPECT_EQ(calls, 0);
  EXPECT_NE(findNode(run, carrierName(n)), nullptr);
}

TEST(NativeMessenger, WithoutANativeSideMessagesAreLoggedAndDismissedAtOnce) {
  test::PhoneRun run(host::PlatformKind::Desktop);
  const std::int32_t n = NativeMessenger::counter;
  bool called = false;
  NativeMessenger::ShowAlert("Hi", [&] { called = true; });
  EXPECT_TRUE(called) << "the callback runs before ShowAlert returns";
  NativeMessenger::ShowToast("Bye");
  EXPECT_THAT(run.lines(), ElementsAre("0\tShowAlert:Hi", "0\tShowToast:Bye"));
  ASSERT_NE(findNode(run, carrierName(n)), nullptr);
  EXPECT_EQ(findNode(run, carrierName(n))->components().front()->typeName(), "EditorMessageAdapter");
  run.runFrames(1);
  EXPECT_EQ(findNode(run, carrierName(n)), nullptr);
  EXPECT_EQ(findNode(run, carrierName(n + 1)), nullptr);
}

}  // namespace
