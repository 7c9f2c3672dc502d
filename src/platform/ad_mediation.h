#pragma once
// The ad-mediation SDK as the game uses it: interstitial, rewarded and banner ads, each addressed by
// its ad unit identifier. Loads and shows are asynchronous; their outcome arrives as events, which
// the adapter hands to the subscribers from the frame loop (deliverEvents), never from inside a call.

#include <cstdint>
#include <string>

#include "host/math.h"
#include "platform/event.h"

namespace platform {

struct AdReward {
  std::string label;
  std::int32_t amount = 0;
  // The reward's own text form, as log lines show it: "Reward(coins, 1)".
  std::string text() const;
};

enum class BannerPosition { BottomCenter };

struct AdEvents {
  using UnitEvent = Event<std::string>;
  using UnitErrorEvent = Event<std::string, std::int32_t>;

  UnitEvent interstitialLoaded;
  UnitErrorEvent interstitialLoadFailed;
  UnitErrorEvent interstitialDisplayFailed;
  UnitEvent interstitialHidden;

  UnitEvent rewardedLoaded;
  UnitErrorEvent rewardedLoadFailed;
  UnitErrorEvent rewardedDisplayFailed;
  UnitEvent rewardedDisplayed;
  UnitEvent rewardedClicked;
  UnitEvent rewardedHidden;
  Event<std::string, AdReward> rewardReceived;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  // The key is the SDK's secret: adapters keep it in memory and never write it out.
  virtual void setSdkKey(const std::string& key) = 0;
  // Starts the SDK; callers need not wait for it.
  virtual void initialize() = 0;

  virtual void loadInterstitial(const std::string& adUnitId) = 0;
  virtual bool isInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void showInterstitial(const std::string& adUnitId) = 0;

  virtual void loadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool isRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void showRewardedAd(const std::string& adUnitId) = 0;

  // A created banner stays hidden until showBanner.
  virtual void createBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void setBannerBackgroundColor(const std::string& adUnitId, host::Color color) = 0;
  virtual void showBanner(const std::string& adUnitId) = 0;
  virtual void hideBanner(const std::string& adUnitId) = 0;
  // How much of the screen's bottom the banner covers while it shows, in screen pixels; 0 while it
  // is hidden. The game keeps its controls above it.
  virtual float bannerHeight(const std::string& adUnitId) const = 0;

  AdEvents& events() { return events_; }

  // Frame loop, main thread: advance to `gameTime` (seconds of scaled game time) and hand every
  // event that is due to the subscribers.
  virtual void deliverEvents(double gameTime) = 0;

 protected:
  AdEvents events_;
};

}  // namespace platform
