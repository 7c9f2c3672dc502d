#pragma once
// Desktop runs have no ad network: nothing loads, nothing is ever ready, no event is sent.

#include "platform/ad_mediation.h"

namespace platform {

class DesktopAdMediation final : public AdMediation {
 public:
  void setSdkKey(const std::string&) override {}
  void initialize() override {}
  void loadInterstitial(const std::string&) override {}
  bool isInterstitialReady(const std::string&) const override { return false; }
  void showInterstitial(const std::string&) override {}
  void loadRewardedAd(const std::string&) override {}
  bool isRewardedAdReady(const std::string&) const override { return false; }
  void showRewardedAd(const std::string&) override {}
  void createBanner(const std::string&, BannerPosition) override {}
  void setBannerBackgroundColor(const std::string&, host::Color) override {}
  void showBanner(const std::string&) override {}
  void hideBanner(const std::string&) override {}
  float bannerHeight(const std::string&) const override { return 0; }
  void deliverEvents(double) override {}
};

}  // namespace platform
