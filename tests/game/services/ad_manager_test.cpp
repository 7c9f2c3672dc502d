// The ad manager on the simulated phone network with a fixed 0.1 s step: what it logs, when, and
// what reaches the network.

#include "game/services/ad_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/phone_run.h"

namespace {

using game::AdManager;
using host::PlatformKind;
using platform::SimulatedAdMediation;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kInterstitial = "inter-android";
constexpr const char* kRewarded = "rewarded-android";
constexpr const char* kBanner = "banner-android";

// Loads take half a second; shown ads close themselves after two.
platform::SimulatedAdConfig quickAds() { return {.loadSeconds = 0.5f, .selfClosing = true, .selfCloseSeconds = 2.0f}; }

AdManager& createAndroidManager(test::PhoneRun& run) {
  return run.create<AdManager>("AdManager", [](AdManager& m) {
    m.AndroidId = {.interstitialAd = kInterstitial, .rewardedAd = kRewarded, .bannerAd = kBanner};
    m.IphoneId = {.interstitialAd = "inter-iphone", .rewardedAd = "rewarded-iphone", .bannerAd = "banner-iphone"};
  });
}

std::size_t handlerCount(platform::AdEvents& e) {
  return e.interstitialLoaded.handlerCount() + e.interstitialLoadFailed.handlerCount() +
         e.interstitialDisplayFailed.handlerCount() + e.interstitialHidden.handlerCount() +
         e.rewardedLoaded.handlerCount() + e.rewardedLoadFailed.handlerCount() +
         e.rewardedDisplayFailed.handlerCount() + e.rewardedDisplayed.handlerCount() +
         e.rewardedClicked.handlerCount() + e.rewardedHidden.handlerCount() + e.rewardReceived.handlerCount();
}

void callEveryShow(AdManager& m) {
  m.ShowInterstitial();
  m.ShowRewarded();
  m.ShowBanner();
  m.HideBanner();
}

TEST(AdManager, AndroidWithEveryIdentifierEmptyOnlyLogs) {
  test::PhoneRun run(PlatformKind::Android, quickAds());
  AdManager& manager = run.create<AdManager>("AdManager");
  EXPECT_THAT(run.lines(), ElementsAre("0\tInitializeInterstitialAds", "0\tInitializeRewardedAds", "0\tInitializeBannerAds"));
  EXPECT_EQ(handlerCount(run.phone().ads.events()), 0u);

  run.clearLines();
  callEveryShow(manager);
  run.runFrames(40);
  EXPECT_THAT(run.lines(), ElementsAre("0\tShowInterstitial", "0\tShowRewarded", "0\tShowBanner", "0\tHideBanner"));
  // The SDK is started, but nothing is loaded, created or shown.
  EXPECT_THAT(run.phone().ads.calls(), ElementsAre("set sdk key", "initialize"));
}

TEST(AdManager, DesktopStartUpLogsFiveLinesAndNothingElseHappens) {
  test::PhoneRun run(PlatformKind::Desktop);
  AdManager& manager = createAndroidManager(run);
  EXPECT_THAT(run.lines(), ElementsAre("0\tInitializeInterstitialAds", "0\tLoadInterstitial", "0\tInitializeRewardedAds",
                                       "0\tLoadRewardedAd", "0\tInitializeBannerAds"));
  // Off the phones the handlers are subscribed all the same; they never hear anything.
  EXPECT_EQ(handlerCount(platform::PlatformSdks::current().ads().events()), 11u);

  run.clearLines();
  run.runFrames(100);
  callEveryShow(manager);
  EXPECT_THAT(run.lines(), ElementsAre("99\tShowInterstitial", "99\tShowRewarded", "99\tShowBanner", "99\tHideBanner"));
}

TEST(AdManager, FailedLoadIsRetriedThreeSecondsOfGameTimeLaterWithoutBackOff) {
  test::PhoneRun run(PlatformKind::Android, quickAds());
  run.phone().ads.failNextLoads(kInterstitial, 204, 2);
  createAndroidManager(run);
  run.runFrames(80);
  // Frame k ends at (k + 1) * 0.1 s: loads asked for at 0 s answer at 0.5 s (frame 4); the retry
  // runs at 3.5 s (frame 34), fails at 4.0 s (frame 39), is retried at 7.0 s (frame 69) and loads.
  EXPECT_THAT(run.lines(), ElementsAre("0\tInitializeInterstitialAds", "0\tLoadInterstitial", "0\tInitializeRewardedAds",
                                       "0\tLoadRewardedAd", "0\tInitializeBannerAds",
                                       "4\tOnInterstitialFailedEvent(inter-android, 204)",
                                       "4\tOnRewardedAdLoadedEvent(rewarded-android)",
                                       "34\tLoadInterstitial",
                                       "39\tOnInterstitialFailedEvent(inter-android, 204)",
                                       "69\tLoadInterstitial",
                                       "74\tOnInterstitialLoadedEvent(inter-android)"));
}

TEST(AdManager, RetryFollowsScaledGameTime) {
  test::PhoneRun run(PlatformKind::Android, quickAds());
  run.phone().ads.failNextLoads(kRewarded, 204);
  createAndroidManager(run);
  run.runFrames(5);  // the failure arrives in frame 4, at 0.5 s
  run.engine().clock().setTimeScale(0.5f);
  run.clearLines();
  run.runFrames(65);
  // 3 s of game time at half speed take 60 frames: the retry runs in frame 64.
  EXPECT_THAT(run.lines(), ElementsAre("64\tLoadRewardedAd"));
}

TEST(AdManager, ClosedRewardedAdGivesItsRewardThenReloadsAtOnce) {
  test::PhoneRun run(PlatformKind::Android, quickAds());
  AdManager& manager = createAndroidManager(run);
  run.runFrames(10);
  run.clearLines();

  manager.ShowRewarded();
  run.runFrames(25);
  // Shown at 1.0 s (after frame 9), displayed in the next delivery, closed by itself at 3.0 s.
  EXPECT_THAT(run.lines(), ElementsAre("9\tShowRewarded", "10\tOnRewardedAdDisplayedEvent(rewarded-android)",
                                       "29\tOnRewardedAdReceivedRewardEvent(rewarded-android, Reward(coins, 1))",
                                       "29\tOnRewardedAdDismissedEvent(rewarded-android)", "29\tLoadRewardedAd",
                                       "34\tOnRewardedAdLoadedEvent(rewarded-android)"));
}

TEST(AdManager, PressingTheAdAndItsCloseControlArriveInTheNextFrame) {
  test::PhoneRun run(PlatformKind::Android, {.loadSeconds = 0.5f, .selfClosing = false});
  AdManager& manager = createAndroidManager(run);
  run.runFrames(10);
  manager.ShowRewarded();
  run.runFrames(100);  // nobody closes it
  EXPECT_EQ(run.phone().ads.shownAdUnit(), kRewarded);
  run.clearLines();

  run.phone().ads.pressAd();
  run.phone().ads.pressClose();
  EXPECT_THAT(run.lines(), IsEmpty()) << "SDK events wait for the frame loop";
  run.runFrames(1);
  EXPECT_THAT(run.lines(), ElementsAre("110\tOnRewardedAdClickedEvent(rewarded-android)",
                                       "110\tOnRewardedAdReceivedRewardEvent(rewarded-android, Reward(coins, 1))",
                                       "110\tOnRewardedAdDismissedEvent(rewarded-android)", "110\tLoadRewardedAd"));
}

TEST(AdManager, ShowRewardedWhileLoadingOnlyLogsItsName) {
  test::PhoneRun run(PlatformKind::Android, quickAds());
  AdManager& manager = createAndroidManager(run);
  run.runFrames(2);
  run.clearLines();
  manager.ShowRewarded();
  run.runFrames(1);
  EXPECT_THAT(run.lines(), ElementsAre("1\tShowRewarded"));
  for (const std::string& call : run.phone().ads.calls()) EXPECT_NE(call.rfind("show", 0), 0u) << call;
  // The lost request does not come back once the ad has loaded.
  run.clearLines();
  run.runFrames(40);
  EXPECT_THAT(run.lines(), ElementsAre("4\tOnInterstitialLoadedEvent(inter-android)", "4\tOnRewardedAdLoadedEvent(rewarded-android)"));
  EXPECT_TRUE(run.phone().ads.shownAdUnit().empty());
}

TEST(AdManager, InterstitialClosedOrFailingToShowIsLoadedAgainAtOnce) {
  test::PhoneRun run(PlatformKind::Android, quickAds());
  AdManager& manager = createAndroidManager(run);
  run.runFrames(5);
  run.clearLines();

  manager.ShowRewarded();
  manager.ShowInterstitial();  // the network shows one full-screen ad at a time
  run.runFrames(1);
  EXPECT_THAT(run.lines(), ElementsAre("4\tShowRewarded", "4\tShowInterstitial",
                                       "5\tOnRewardedAdDisplayedEvent(rewarded-android)",
                                       "5\tOnInterstitialFailedToDisplayEvent(inter-android, -1)", "5\tLoadInterstitial"));

  run.runFrames(30);  // the rewarded ad closes itself
  run.clearLines();
  manager.ShowInterstitial();
  run.runFrames(21);
  EXPECT_THAT(run.lines(), ElementsAre("35\tShowInterstitial", "55\tOnInterstitialDismissedEvent(inter-android)",
                                       "55\tLoadInterstitial"));
}

TEST(AdManager, BannerIsCreatedBlackAtTheBottomAndHiddenUntilShown) {
  test::PhoneRun run(PlatformKind::Android, quickAds());
  AdManager& manager = createAndroidManager(run);
  const SimulatedAdMediation::Banner* banner = run.phone().ads.banner(kBanner);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->position, platform::BannerPosition::BottomCenter);
  EXPECT_EQ(banner->background, host::Color(0, 0, 0, 1));
  EXPECT_FALSE(banner->visible);
  manager.ShowBanner();
  EXPECT_TRUE(banner->visible);
  manager.HideBanner();
  EXPECT_FALSE(banner->visible);
}

TEST(AdManager, EachPhoneUsesItsOwnIdentifiers) {
  struct Case {
    PlatformKind kind;
    std::vector<std::string> loads;
  };
  for (const Case& c : {Case{PlatformKind::Android, {"load interstitial inter-android", "load rewarded rewarded-android"}},
                        Case{PlatformKind::IPhone, {"load interstitial inter-iphone", "load rewarded rewarded-iphone"}}}) {
    test::PhoneRun run(c.kind, quickAds());
    createAndroidManager(run);
    std::vector<std::string> loads;
    for (const std::string& call : run.phone().ads.calls())
      if (call.rfind("load", 0) == 0) loads.push_back(call);
    EXPECT_EQ(loads, c.loads);
    EXPECT_NE(run.phone().ads.banner(c.kind == PlatformKind::Android ? kBanner : "banner-iphone"), nullptr);
  }
}

TEST(AdManager, SecondCopyDestroysItsNodeAndDoesNotStartTheSdkAgain) {
  test::PhoneRun run(PlatformKind::Android, quickAds());
  AdManager& first = createAndroidManager(run);
  run.clearLines();
  AdManager& second = createAndroidManager(run);
  const host::NodeRef secondNode(&second.node());
  EXPECT_THAT(run.lines(), IsEmpty());
  EXPECT_EQ(std::count(run.phone().ads.calls().begin(), run.phone().ads.calls().end(), "initialize"), 1);
  EXPECT_EQ(handlerCount(run.phone().ads.events()), 11u);
  run.runFrames(1);
  EXPECT_FALSE(secondNode);
  EXPECT_EQ(AdManager::Instance(), &first);
  EXPECT_TRUE(first.node().survivesSceneLoad());
}

TEST(AdManager, SdkKeyComesFromTheSceneOrTheEnvironmentAndIsNeverLogged) {
  {
    test::PhoneRun run(PlatformKind::Android, quickAds());
    run.create<AdManager>("AdManager", [](AdManager& m) { m.sdkKey = "scene-key-123"; });
    EXPECT_TRUE(run.phone().ads.sdkKeyIs("scene-key-123"));
    for (const std::string& line : run.lines()) EXPECT_EQ(line.find("scene-key-123"), std::string::npos) << line;
  }
  ::setenv(AdManager::kSdkKeyVariable, "environment-key-456", 1);
  {
    test::PhoneRun run(PlatformKind::Android, quickAds());
    run.create<AdManager>("AdManager");
    EXPECT_TRUE(run.phone().ads.sdkKeyIs("environment-key-456"));
    for (const std::string& line : run.lines()) EXPECT_EQ(line.find("environment-key-456"), std::string::npos) << line;
  }
  ::unsetenv(AdManager::kSdkKeyVariable);
}

}  // namespace
