#include "game/services/ad_manager.h"

#include "game/services/sdk_key.h"
#include "host/engine.h"
#include "host/field_visitor.h"
#include "host/log.h"
#include "platform/platform_sdks.h"

namespace game {
namespace {

void describeIds(host::FieldVisitor& v, AdManager::IdClass& ids) {
  v.field("interstitialAd", ids.interstitialAd);
  v.field("rewardedAd", ids.rewardedAd);
  v.field("bannerAd", ids.bannerAd);
}

void logEvent(const char* name, const std::string& adUnitId) { host::Log::write(std::string(name) + "(" + adUnitId + ")"); }

void logEvent(const char* name, const std::string& adUnitId, const std::string& detail) {
  host::Log::write(std::string(name) + "(" + adUnitId + ", " + detail + ")");
}

}  // namespace

AdManager::AdManager() {
  exposeOperation("LoadInterstitial", [this](std::string_view) { LoadInterstitial(); });
  exposeOperation("LoadRewardedAd", [this](std::string_view) { LoadRewardedAd(); });
}

void AdManager::describeFields(host::FieldVisitor& v) {
  v.field("sdkKey", sdkKey);
  v.group("IphoneId", [&](host::FieldVisitor& g) { describeIds(g, IphoneId); });
  v.group("AndroidId", [&](host::FieldVisitor& g) { describeIds(g, AndroidId); });
}

const AdManager::IdClass* AdManager::CurrentIds() const {
  switch (host::Engine::current().app().platform()) {
    case host::PlatformKind::Android:
      return &AndroidId;
    case host::PlatformKind::IPhone:
      return &IphoneId;
    case host::PlatformKind::Desktop:
      break;
  }
  return nullptr;
}

platform::AdMediation& AdManager::Sdk() const { return platform::PlatformSdks::current().ads(); }

template <class... Args, class Handler>
void AdManager::Subscribe(platform::Event<Args...>& event, Handler handler) {
  // The subscription ends with this component, so the handler never outlives it.
  subscriptions_.push_back(event.subscribe([this, handler](const Args&... args) { (this->*handler)(args...); }));
}

void AdManager::onCreate() {
  if (!RegisterOrDestroy()) return;
  Sdk().setSdkKey(SdkKeyFromSceneOrEnvironment(sdkKey, kSdkKeyVariable));
  Sdk().initialize();
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
}

void AdManager::InitializeInterstitialAds() {
  host::Log::write("InitializeInterstitialAds");
  const IdClass* ids = CurrentIds();
  if (ids && ids->interstitialAd.empty()) return;
  platform::AdEvents& events = Sdk().events();
  Subscribe(events.interstitialLoaded, &AdManager::OnInterstitialLoadedEvent);
  Subscribe(events.interstitialLoadFailed, &AdManager::OnInterstitialFailedEvent);
  Subscribe(events.interstitialDisplayFailed, &AdManager::InterstitialFailedToDisplayEvent);
  Subscribe(events.interstitialHidden, &AdManager::OnInterstitialDismissedEvent);
  LoadInterstitial();
}

void AdManager::InitializeRewardedAds() {
  host::Log::write("InitializeRewardedAds");
  const IdClass* ids = CurrentIds();
  if (ids && ids->rewardedAd.empty()) return;
  platform::AdEvents& events = Sdk().events();
  Subscribe(events.rewardedLoaded, &AdManager::OnRewardedAdLoadedEvent);
  Subscribe(events.rewardedLoadFailed, &AdManager::OnRewardedAdFailedEvent);
  Subscribe(events.rewardedDisplayFailed, &AdManager::OnRewardedAdFailedToDisplayEvent);
  Subscribe(events.rewardedDisplayed, &AdManager::OnRewardedAdDisplayedEvent);
  Subscribe(events.rewardedClicked, &AdManager::OnRewardedAdClickedEvent);
  Subscribe(events.rewardedHidden, &AdManager::OnRewardedAdDismissedEvent);
  Subscribe(events.rewardReceived, &AdManager::OnRewardedAdReceivedRewardEvent);
  LoadRewardedAd();
}

void AdManager::InitializeBannerAds() {
  host::Log::write("InitializeBannerAds");
  const IdClass* ids = CurrentIds();
  if (!ids || ids->bannerAd.empty()) return;
  Sdk().createBanner(ids->bannerAd, platform::BannerPosition::BottomCenter);
  Sdk().setBannerBackgroundColor(ids->bannerAd, host::Color{0, 0, 0, 1});
}

void AdManager::LoadInterstitial() {
  host::Log::write("LoadInterstitial");
  if (const IdClass* ids = CurrentIds()) Sdk().loadInterstitial(ids->interstitialAd);
}

void AdManager::LoadRewardedAd() {
  host::Log::write("LoadRewardedAd");
  if (const IdClass* ids = CurrentIds()) Sdk().loadRewardedAd(ids->rewardedAd);
}

void AdManager::ShowInterstitial() {
  host::Log::write("ShowInterstitial");
  const IdClass* ids = CurrentIds();
  if (!ids || ids->interstitialAd.empty() || !Sdk().isInterstitialReady(ids->interstitialAd)) return;
  Sdk().showInterstitial(ids->interstitialAd);
}

void AdManager::ShowRewarded() {
  host::Log::write("ShowRewarded");
  const IdClass* ids = CurrentIds();
  if (!ids || ids->rewardedAd.empty() || !Sdk().isRewardedAdReady(ids->rewardedAd)) return;
  Sdk().showRewardedAd(ids->rewardedAd);
}

void AdManager::ShowBanner() {
  host::Log::write("ShowBanner");
  const IdClass* ids = CurrentIds();
  if (ids && !ids->bannerAd.empty()) Sdk().showBanner(ids->bannerAd);
}

void AdManager::HideBanner() {
  host::Log::write("HideBanner");
  const IdClass* ids = CurrentIds();
  if (ids && !ids->bannerAd.empty()) Sdk().hideBanner(ids->bannerAd);
}

float AdManager::BannerHeight() const {
  const IdClass* ids = CurrentIds();
  return ids && !ids->bannerAd.empty() ? Sdk().bannerHeight(ids->bannerAd) : 0;
}

void AdManager::OnInterstitialLoadedEvent(const std::string& adUnitId) { logEvent("OnInterstitialLoadedEvent", adUnitId); }

void AdManager::OnInterstitialFailedEvent(const std::string& adUnitId, std::int32_t errorCode) {
  logEvent("OnInterstitialFailedEvent", adUnitId, std::to_string(errorCode));
  invokeLater("LoadInterstitial", kRetrySeconds);
}

void AdManager::InterstitialFailedToDisplayEvent(const std::string& adUnitId, std::int32_t errorCode) {
  logEvent("OnInterstitialFailedToDisplayEvent", adUnitId, std::to_string(errorCode));
  LoadInterstitial();
}

void AdManager::OnInterstitialDismissedEvent(const std::string& adUnitId) {
  logEvent("OnInterstitialDismissedEvent", adUnitId);
  LoadInterstitial();
}

void AdManager::OnRewardedAdLoadedEvent(const std::string& adUnitId) { logEvent("OnRewardedAdLoadedEvent", adUnitId); }

void AdManager::OnRewardedAdFailedEvent(const std::string& adUnitId, std::int32_t errorCode) {
  logEvent("OnRewardedAdFailedEvent", adUnitId, std::to_string(errorCode));
  invokeLater("LoadRewardedAd", kRetrySeconds);
}

void AdManager::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, std::int32_t errorCode) {
  logEvent("OnRewardedAdFailedToDisplayEvent", adUnitId, std::to_string(errorCode));
  LoadRewardedAd();
}

void AdManager::OnRewardedAdDisplayedEvent(const std::string& adUnitId) { logEvent("OnRewardedAdDisplayedEvent", adUnitId); }

void AdManager::OnRewardedAdClickedEvent(const std::string& adUnitId) { logEvent("OnRewardedAdClickedEvent", adUnitId); }

void AdManager::OnRewardedAdDismissedEvent(const std::string& adUnitId) {
  logEvent("OnRewardedAdDismissedEvent", adUnitId);
  LoadRewardedAd();
}

void AdManager::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const platform::AdReward& reward) {
  logEvent("OnRewardedAdReceivedRewardEvent", adUnitId, reward.text());
}

}  // namespace game
