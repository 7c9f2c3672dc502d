// The simulated ad network on its own: timing of loads, what a show does, and that no event
// reaches a handler before the next delivery.

#include "platform/simulated_ad_mediation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::SimulatedAdMediation;
using testing::ElementsAre;

struct Recorder {
  explicit Recorder(platform::AdEvents& e) {
    auto unit = [this](const char* what) { return [this, what](const std::string& id) { seen.push_back(std::string(what) + " " + id); }; };
    auto coded = [this](const char* what) {
      return [this, what](const std::string& id, std::int32_t code) { seen.push_back(std::string(what) + " " + id + " " + std::to_string(code)); };
    };
    subs.push_back(e.interstitialLoaded.subscribe(unit("interstitial loaded")));
    subs.push_back(e.interstitialLoadFailed.subscribe(coded("interstitial load failed")));
    subs.push_back(e.interstitialDisplayFailed.subscribe(coded("interstitial display failed")));
    subs.push_back(e.interstitialHidden.subscribe(unit("interstitial hidden")));
    subs.push_back(e.rewardedLoaded.subscribe(unit("rewarded loaded")));
    subs.push_back(e.rewardedDisplayed.subscribe(unit("rewarded displayed")));
    subs.push_back(e.rewardedHidden.subscribe(unit("rewarded hidden")));
    subs.push_back(e.rewardReceived.subscribe(
        [this](const std::string& id, const platform::AdReward& r) { seen.push_back("reward " + id + " " + r.text()); }));
  }
  std::vector<std::string> seen;
  std::vector<platform::Subscription> subs;
};

TEST(SimulatedAdMediation, LoadsAnswerAfterTheirDelayOfGameTime) {
  SimulatedAdMediation ads({.loadSeconds = 1.0f});
  Recorder r(ads.events());
  ads.failNextLoads("B", 204);
  ads.loadInterstitial("A");
  ads.loadInterstitial("B");
  ads.loadInterstitial("A");  // already loading: keeps its original time
  ads.deliverEvents(0.99);
  EXPECT_TRUE(r.seen.empty());
  EXPECT_FALSE(ads.isInterstitialReady("A"));
  ads.deliverEvents(1.0);
  EXPECT_THAT(r.seen, ElementsAre("interstitial loaded A", "interstitial load failed B 204"));
  EXPECT_TRUE(ads.isInterstitialReady("A"));
  EXPECT_FALSE(ads.isInterstitialReady("B"));
  EXPECT_FALSE(ads.isRewardedAdReady("A")) << "each kind loads on its own";
}

TEST(SimulatedAdMediation, ShownAdIsUsedUpAndRewardComesBeforeHidden) {
  SimulatedAdMediation ads({.loadSeconds = 0.5f, .selfClosing = true, .selfCloseSeconds = 2.0f, .reward = {"gems", 5}});
  Recorder r(ads.events());
  ads.loadRewardedAd("R");
  ads.deliverEvents(0.5);
  ads.showRewardedAd("R");
  EXPECT_EQ(ads.shownAdUnit(), "R");
  EXPECT_FALSE(ads.isRewardedAdReady("R"));
  EXPECT_THAT(r.seen, ElementsAre("rewarded loaded R")) << "nothing is sent from inside a call";
  ads.deliverEvents(2.4);
  ads.deliverEvents(2.5);
  EXPECT_THAT(r.seen, ElementsAre("rewarded loaded R", "rewarded displayed R", "reward R Reward(gems, 5)", "rewarded hidden R"));
  EXPECT_TRUE(ads.shownAdUnit().empty());
}

TEST(SimulatedAdMediation, ShowingAnAdThatIsNotLoadedFailsToDisplay) {
  SimulatedAdMediation ads;
  Recorder r(ads.events());
  ads.showInterstitial("I");
  ads.deliverEvents(0);
  EXPECT_THAT(r.seen, ElementsAre("interstitial display failed I " + std::to_string(SimulatedAdMediation::kNotReadyError)));
}

TEST(SimulatedAdMediation, CancelledSubscriptionHearsNothingAndMayOutliveTheNetwork) {
  platform::Subscription kept;
  int heard = 0;
  {
    SimulatedAdMediation ads({.loadSeconds = 0});
    auto cancelled = ads.events().interstitialLoaded.subscribe([&](const std::string&) { heard += 100; });
    kept = ads.events().interstitialLoaded.subscribe([&](const std::string&) { ++heard; });
    cancelled.cancel();
    ads.loadInterstitial("I");
    ads.deliverEvents(0);
  }
  EXPECT_EQ(heard, 1);
  kept.cancel();  // the network is gone; cancelling is harmless
}

}  // namespace
