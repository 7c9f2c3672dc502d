#pragma once
// Banner, interstitial and rewarded ads through the ad-mediation SDK, on Android and iPhone only
// (each with its own ad unit identifiers; an empty identifier switches that kind of ad off). Each
// kind is loaded ahead of time and reloaded after every show; a failed load is retried 3 s of game
// time later through the delayed call of its load operation by name. Desktop runs only log.
// One registered instance that survives scene loads; a second copy destroys its own node and does
// not start the SDK again.

#include <cstdint>
#include <string>
#include <vector>

#include "game/singleton.h"
#include "host/component.h"
#include "platform/ad_mediation.h"

namespace game {

class AdManager : public host::Component, public Singleton<AdManager> {
 public:
  // Seconds of scaled game time between a failed load and the next attempt.
  static constexpr float kRetrySeconds = 3.0f;
  // Environment variable that supplies the SDK key when the scene leaves it empty.
  static constexpr const char* kSdkKeyVariable = "SUSHI_AD_SDK_KEY";

  struct IdClass {
    std::string interstitialAd;
    std::string rewardedAd;
    std::string bannerAd;
  };

  std::string sdkKey;
  IdClass IphoneId;
  IdClass AndroidId;

  AdManager();

  void ShowInterstitial();
  void ShowRewarded();
  void ShowBanner();
  void HideBanner();
  // Screen pixels at the bottom of the screen that the banner covers now; 0 with none shown.
  float BannerHeight() const;

  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void LoadInterstitial();
  void LoadRewardedAd();

  // SDK event handlers.
  void OnInterstitialLoadedEvent(const std::string& adUnitId);
  void OnInterstitialFailedEvent(const std::string& adUnitId, std::int32_t errorCode);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, std::int32_t errorCode);
  void OnInterstitialDismissedEvent(const std::string& adUnitId);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, std::int32_t errorCode);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, std::int32_t errorCode);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
  void OnRewardedAdClickedEvent(const std::string& adUnitId);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const platform::AdReward& reward);

  std::string_view typeName() const override { return "AdManager"; }
  void describeFields(host::FieldVisitor& v) override;
  void onCreate() override;

 private:
  // The identifiers of the platform the run is on; nullptr off the phones.
  const IdClass* CurrentIds() const;
  platform::AdMediation& Sdk() const;
  template <class... Args, class Handler>
  void Subscribe(platform::Event<Args...>& event, Handler handler);

  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace game
