// The shipped scene on a simulated phone: its test ad units bring the banner, the rewarded ad of
// the continue and the interstitial of every second play, and the banner never covers a control.

#include <gtest/gtest.h>

#include "game/scenario/game_run.h"
#include "game/services/ad_manager.h"
#include "host/ui/ui_rect.h"
#include "platform/platform_sdks.h"
#include "platform/simulated_ad_mediation.h"

namespace {

using platform::SimulatedAdMediation;

// At 0.1 s frames the continue offer shows from about frame 30 on.
const std::string& kLaneHit = test::kLaneHitScript;

SimulatedAdMediation& network() {
  return dynamic_cast<SimulatedAdMediation&>(platform::PlatformSdks::current().ads());
}

struct Phone {
  const char* flag;
  SimulatedAdMediation::AdUnits units;
};

class PhoneAds : public ::testing::TestWithParam<Phone> {};

TEST_P(PhoneAds, TheShippedSceneShowsTheBannerTheRewardedAdAndTheInterstitial) {
  const SimulatedAdMediation::AdUnits& units = GetParam().units;
  {
    test::GameRun run(kLaneHit + "60 down @Retry/Submit\n61 up\n", {"--dt", "0.1", "--platform", GetParam().flag});
    run.frames(1);
    ASSERT_NE(network().banner(units.banner), nullptr);
    EXPECT_TRUE(network().banner(units.banner)->visible);
    ASSERT_TRUE(run.runUntil("ShowRewarded", 80));
    EXPECT_EQ(network().shownAdUnit(), units.rewarded) << "the continue plays the rewarded ad";
  }
  // Every second play: a stored count of 1, one play and a declined continue.
  test::TempDir data;
  test::storeRecord(data, 1, 1, 0, 1);
  test::GameRun run(kLaneHit + "60 down @Retry/Cancel\n61 up\n", {"--dt", "0.1", "--platform", GetParam().flag},
                    &data);
  ASSERT_TRUE(run.runUntil("ShowInterstitial", 80));
  run.frames(1);
  EXPECT_EQ(network().shownAdUnit(), units.interstitial);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhoneAds,
                         ::testing::Values(Phone{"android", SimulatedAdMediation::kAndroidTestUnits},
                                           Phone{"iphone", SimulatedAdMediation::kIphoneTestUnits}),
                         [](const auto& info) { return std::string(info.param.flag); });

// Screen-pixel bottom edges of the controls nearest the bottom of the start and play screens, as
// they stand when their screens show.
std::vector<float> bottomControls(test::GameRun& run) {
  run.at("Play").setActive(true);
  std::vector<float> bottoms;
  for (const char* path : {"Start/Vibration", "Start/AnotherGame", "Play/Tention"})
    bottoms.push_back(run.at(path).getComponent<host::UiRect>()->screenRect().min.y);
  return bottoms;
}

TEST(PhoneAds, BottomControlsStandAboveTheBannerWhileItShows) {
  for (const char* screen : {"1080x1920", "720x1280", "1080x2520"}) {
    SCOPED_TRACE(screen);
    std::vector<float> designed;
    {
      test::GameRun desktop("", {"--screen", screen});
      desktop.frames(2);
      designed = bottomControls(desktop);
    }

    test::GameRun phone("", {"--screen", screen, "--platform", "android"});
    phone.frames(1);
    const float banner = network().bannerHeight(SimulatedAdMediation::kAndroidTestUnits.banner);
    ASSERT_GT(banner, 0);
    const std::vector<float> raised = bottomControls(phone);
    for (std::size_t i = 0; i < raised.size(); ++i) {
      EXPECT_GE(raised[i], banner) << i;
      EXPECT_NEAR(raised[i], designed[i] + banner, 0.5f) << i;
    }
    network().hideBanner(SimulatedAdMediation::kAndroidTestUnits.banner);
    phone.frames(1);
    const std::vector<float> back = bottomControls(phone);
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], designed[i], 0.5f) << "banner hidden, " << i;
  }
}

}  // namespace
