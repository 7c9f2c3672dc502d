// A whole run picks its SDK adapters by --platform, and the ad manager reads its identifiers from
// the scene file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/session.h"
#include "platform/desktop_ad_mediation.h"
#include "platform/phone_run.h"
#include "platform/simulated_ad_mediation.h"

namespace {

using testing::Contains;
using testing::Not;

constexpr const char* kScene = R"({"nodes": [{"name": "AdManager", "components": [{"type": "AdManager",
    "AndroidId": {"interstitialAd": "scene-inter", "rewardedAd": "scene-rewarded", "bannerAd": "scene-banner"}}]}]})";

app::RunOptions options(const test::TempDir& assets, const char* platformFlag, bool logFrames = false) {
  assets.write("Scenes/Main.json", kScene);
  std::vector<std::string> flags{"--headless", "--platform", platformFlag, "--frames", "40", "--dt", "0.1"};
  if (logFrames) flags.push_back("--log-frames");
  app::RunOptions o = app::parseCommandLine(flags);
  o.engine.assetRoot = assets.path();
  return o;
}

TEST(PlatformSelection, PhoneRunsGetTheSimulatedNetworkAndDesktopRunsTheSilentOne) {
  test::TempDir assets;
  {
    app::Session session(options(assets, "android"));
    auto* sdks = session.engine().findModule<platform::PlatformSdks>();
    ASSERT_NE(sdks, nullptr);
    auto* ads = dynamic_cast<platform::SimulatedAdMediation*>(&sdks->ads());
    ASSERT_NE(ads, nullptr);
    EXPECT_THAT(ads->calls(), Contains("load interstitial scene-inter"));
    EXPECT_NE(ads->banner("scene-banner"), nullptr);
  }
  {
    app::Session session(options(assets, "iphone"));
    EXPECT_NE(dynamic_cast<platform::SimulatedAdMediation*>(&session.engine().findModule<platform::PlatformSdks>()->ads()),
              nullptr);
  }
  {
    app::Session session(options(assets, "desktop"));
    EXPECT_NE(dynamic_cast<platform::DesktopAdMediation*>(&session.engine().findModule<platform::PlatformSdks>()->ads()),
              nullptr);
  }
}

TEST(PlatformSelection, SimulatedNetworkTakesItsDelayAndFailureFromTheEnvironment) {
  test::TempDir assets;
  ::setenv("SUSHI_SIM_AD_LOAD_SECONDS", "0.3", 1);
  ::setenv("SUSHI_SIM_AD_LOAD_ERROR", "204", 1);
  test::FramedLog framedLog;
  host::LogCapture log;
  {
    app::Session session(options(assets, "android", /*logFrames=*/true));
    session.run();
  }
  ::unsetenv("SUSHI_SIM_AD_LOAD_SECONDS");
  ::unsetenv("SUSHI_SIM_AD_LOAD_ERROR");
  // Loads asked for at creation answer at 0.3 s (frame 2); the retry 3 s later (frame 32) fails
  // again at 3.6 s (frame 35).
  EXPECT_THAT(log.lines(), Contains("2\tOnInterstitialFailedEvent(scene-inter, 204)"));
  EXPECT_THAT(log.lines(), Contains("32\tLoadInterstitial"));
  EXPECT_THAT(log.lines(), Contains("35\tOnRewardedAdFailedEvent(scene-rewarded, 204)"));
  EXPECT_THAT(log.lines(), Not(Contains(testing::HasSubstr("OnInterstitialLoadedEvent"))));
}

}  // namespace
