#include "platform/simulated_ad_mediation.h"

#include "host/engine.h"

namespace platform {
namespace {

// Game time is summed in double from float steps; a wait counts as over within this margin, as
// the host's own seconds waits do.
constexpr double kTimeTolerance = 1e-5;

const char* kindText(SimulatedAdMediation::Kind kind) {
  return kind == SimulatedAdMediation::Kind::Interstitial ? "interstitial" : "rewarded";
}

}  // namespace

void SimulatedAdMediation::setSdkKey(const std::string& key) {
  sdkKey_ = key;
  record("set sdk key");
}

void SimulatedAdMediation::initialize() {
  initialized_ = true;
  record("initialize");
}

SimulatedAdMediation::Unit& SimulatedAdMediation::unit(Kind kind, const std::string& adUnitId) {
  return units_[{kind, adUnitId}];
}

void SimulatedAdMediation::failNextLoads(const std::string& adUnitId, std::int32_t errorCode, int count) {
  for (Kind kind : {Kind::Interstitial, Kind::Rewarded})
    for (int i = 0; i < count; ++i) unit(kind, adUnitId).plannedFailures.push_back(errorCode);
}

void SimulatedAdMediation::load(Kind kind, const std::string& adUnitId) {
  record(std::string("load ") + kindText(kind) + " " + adUnitId);
  Unit& u = unit(kind, adUnitId);
  // A load under way or a loaded ad is not started again, as a real network keeps one per unit.
  if (u.state != State::Idle) return;
  u.state = State::Loading;
  u.readyAt = now_ + config_.loadSeconds;
  u.failure = config_.failEveryLoadWith;
  if (!u.plannedFailures.empty()) {
    u.failure = u.plannedFailures.front();
    u.plannedFailures.pop_front();
  }
}

bool SimulatedAdMediation::ready(Kind kind, const std::string& adUnitId) const {
  const auto it = units_.find({kind, adUnitId});
  return it != units_.end() && it->second.state == State::Ready;
}

void SimulatedAdMediation::show(Kind kind, const std::string& adUnitId) {
  record(std::string("show ") + kindText(kind) + " " + adUnitId);
  Unit& u = unit(kind, adUnitId);
  auto& failed = kind == Kind::Interstitial ? events_.interstitialDisplayFailed : events_.rewardedDisplayFailed;
  if (u.state != State::Ready || !shown_.adUnitId.empty()) {
    post([&failed, adUnitId] { failed.emit(adUnitId, kNotReadyError); });
    return;
  }
  u.state = State::Idle;  // a shown ad is used up; the next one must be loaded
  shown_ = Shown{adUnitId, kind, now_ + config_.selfCloseSeconds};
  if (kind == Kind::Rewarded) post([this, adUnitId] { events_.rewardedDisplayed.emit(adUnitId); });
}

void SimulatedAdMediation::close() {
  const Shown closed = std::exchange(shown_, Shown{});
  if (closed.kind == Kind::Rewarded) {
    post([this, id = closed.adUnitId, reward = config_.reward] { events_.rewardReceived.emit(id, reward); });
    post([this, id = closed.adUnitId] { events_.rewardedHidden.emit(id); });
  } else {
    post([this, id = closed.adUnitId] { events_.interstitialHidden.emit(id); });
  }
}

void SimulatedAdMediation::pressClose() {
  if (!shown_.adUnitId.empty()) close();
}

void SimulatedAdMediation::pressAd() {
  if (shown_.adUnitId.empty() || shown_.kind != Kind::Rewarded) return;
  post([this, id = shown_.adUnitId] { events_.rewardedClicked.emit(id); });
}

void SimulatedAdMediation::createBanner(const std::string& adUnitId, BannerPosition position) {
  record("create banner " + adUnitId);
  banners_[adUnitId].position = position;
}

void SimulatedAdMediation::setBannerBackgroundColor(const std::string& adUnitId, host::Color color) {
  record("set banner background color " + adUnitId);
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.background = color;
}

void SimulatedAdMediation::showBanner(const std::string& adUnitId) {
  record("show banner " + adUnitId);
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.visible = true;
}

void SimulatedAdMediation::hideBanner(const std::string& adUnitId) {
  record("hide banner " + adUnitId);
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.visible = false;
}

float SimulatedAdMediation::bannerHeight(const std::string& adUnitId) const {
  const Banner* shown = banner(adUnitId);
  if (!shown || !shown->visible || !host::Engine::exists()) return 0;
  return kBannerHeightPerScreenWidth * static_cast<float>(host::Engine::current().app().screenWidth());
}

const SimulatedAdMediation::Banner* SimulatedAdMediation::banner(const std::string& adUnitId) const {
  const auto it = banners_.find(adUnitId);
  return it == banners_.end() ? nullptr : &it->second;
}

const SimulatedAdMediation::Banner* SimulatedAdMediation::visibleBanner() const {
  for (const auto& [id, b] : banners_)
    if (b.visible) return &b;
  return nullptr;
}

void SimulatedAdMediation::deliverEvents(double gameTime) {
  now_ = gameTime;
  for (auto& [key, u] : units_) {
    if (u.state != State::Loading || now_ + kTimeTolerance < u.readyAt) continue;
    const auto& [kind, id] = key;
    const bool interstitial = kind == Kind::Interstitial;
    if (u.failure != 0) {
      u.state = State::Idle;
      auto& failed = interstitial ? events_.interstitialLoadFailed : events_.rewardedLoadFailed;
      post([&failed, unitId = id, code = u.failure] { failed.emit(unitId, code); });
    } else {
      u.state = State::Ready;
      auto& loaded = interstitial ? events_.interstitialLoaded : events_.rewardedLoaded;
      post([&loaded, unitId = id] { loaded.emit(unitId); });
    }
  }
  if (!shown_.adUnitId.empty() && config_.selfClosing && now_ + kTimeTolerance >= shown_.closesAt) close();

  // Handlers may call the network again (a reload after a close); what they post waits for the
  // next delivery, so one delivery never runs without end.
  delivering_.swap(outbox_);
  for (auto& event : delivering_) event();
  delivering_.clear();
}

}  // namespace platform
