#pragma once
// A stand-in ad network for phone runs and tests. Every ad unit loads after a fixed delay of game
// time (or fails with an error code the test asked for); a shown interstitial or rewarded ad stays
// on screen until its close control is pressed or, in self-closing runs (headless), until its time
// is up; a rewarded ad sends its reward before it is hidden. One full-screen ad shows at a time.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ad_mediation.h"

namespace platform {

struct SimulatedAdConfig {
  // Seconds of game time from a load request to its loaded or load-failed event.
  float loadSeconds = 1.0f;
  // Runs without anyone to press the close control close a shown ad after this many seconds.
  bool selfClosing = true;
  float selfCloseSeconds = 5.0f;
  // Every load without a planned failure fails with this error code; 0: loads succeed.
  std::int32_t failEveryLoadWith = 0;
  AdReward reward{"coins", 1};
};

class SimulatedAdMediation final : public AdMediation {
 public:
  // Error code of a show request for an ad that is not loaded, or while another ad is on screen.
  static constexpr std::int32_t kNotReadyError = -1;

  enum class Kind { Interstitial, Rewarded };

  // The network's test ad units, one set per phone kind: they load and show like any other unit,
  // and the shipped scene names them so that phone runs show ads.
  struct AdUnits {
    const char* interstitial;
    const char* rewarded;
    const char* banner;
  };
  static constexpr AdUnits kAndroidTestUnits{"sim-test-android-interstitial", "sim-test-android-rewarded",
                                             "sim-test-android-banner"};
  static constexpr AdUnits kIphoneTestUnits{"sim-test-iphone-interstitial", "sim-test-iphone-rewarded",
                                            "sim-test-iphone-banner"};

  // A banner spans the screen's width and is this tall on a 1080-pixel-wide screen, in proportion
  // on others.
  static constexpr float kBannerHeightPerScreenWidth = 160.0f / 1080.0f;

  explicit SimulatedAdMediation(SimulatedAdConfig config = {}) : config_(std::move(config)) {}

  void setSdkKey(const std::string& key) override;
  void initialize() override;
  void loadInterstitial(const std::string& adUnitId) override { load(Kind::Interstitial, adUnitId); }
  bool isInterstitialReady(const std::string& adUnitId) const override { return ready(Kind::Interstitial, adUnitId); }
  void showInterstitial(const std::string& adUnitId) override { show(Kind::Interstitial, adUnitId); }
  void loadRewardedAd(const std::string& adUnitId) override { load(Kind::Rewarded, adUnitId); }
  bool isRewardedAdReady(const std::string& adUnitId) const override { return ready(Kind::Rewarded, adUnitId); }
  void showRewardedAd(const std::string& adUnitId) override { show(Kind::Rewarded, adUnitId); }
  void createBanner(const std::string& adUnitId, BannerPosition position) override;
  void setBannerBackgroundColor(const std::string& adUnitId, host::Color color) override;
  void showBanner(const std::string& adUnitId) override;
  void hideBanner(const std::string& adUnitId) override;
  float bannerHeight(const std::string& adUnitId) const override;
  void deliverEvents(double gameTime) override;

  // --- The simulated network's controls ---------------------------------------------------
  // The next `count` loads of that ad unit fail with `errorCode` (204: nothing to fill it with).
  void failNextLoads(const std::string& adUnitId, std::int32_t errorCode, int count = 1);
  // The on-screen ad's close control and its body; nothing happens while no ad is shown.
  void pressClose();
  void pressAd();

  // --- What the game asked for, for tests and the on-screen stand-in ------------------------
  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    host::Color background{0, 0, 0, 0};
    bool visible = false;
  };
  bool initialized() const { return initialized_; }
  // Whether the key handed over is `key`; the key itself is not handed out.
  bool sdkKeyIs(const std::string& key) const { return sdkKey_ == key; }
  // One entry per call that reached the network, e.g. "load interstitial ID" or "show banner ID".
  const std::vector<std::string>& calls() const { return calls_; }
  // The ad unit on screen; empty when none is shown.
  const std::string& shownAdUnit() const { return shown_.adUnitId; }
  Kind shownKind() const { return shown_.kind; }
  const Banner* banner(const std::string& adUnitId) const;
  // Any banner shown at the moment (the stand-in draws one strip).
  const Banner* visibleBanner() const;

 private:
  enum class State { Idle, Loading, Ready };
  struct Unit {
    State state = State::Idle;
    double readyAt = 0;
    std::int32_t failure = 0;  // error code of the load under way; 0 when it will succeed
    std::deque<std::int32_t> plannedFailures;
  };
  struct Shown {
    std::string adUnitId;
    Kind kind = Kind::Interstitial;
    double closesAt = 0;
  };

  void load(Kind kind, const std::string& adUnitId);
  bool ready(Kind kind, const std::string& adUnitId) const;
  void show(Kind kind, const std::string& adUnitId);
  void close();
  Unit& unit(Kind kind, const std::string& adUnitId);
  void record(std::string call) { calls_.push_back(std::move(call)); }
  // Events wait here until the next delivery, so no game code runs inside an SDK call.
  void post(std::function<void()> event) { outbox_.push_back(std::move(event)); }

  SimulatedAdConfig config_;
  std::string sdkKey_;  // held for the network, never logged or recorded
  bool initialized_ = false;
  double now_ = 0;
  std::map<std::pair<Kind, std::string>, Unit> units_;
  std::map<std::string, Banner> banners_;
  Shown shown_;
  std::vector<std::string> calls_;
  std::vector<std::function<void()>> outbox_;
  std::vector<std::function<void()>> delivering_;
};

}  // namespace platform
