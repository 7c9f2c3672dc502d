#include "game/services/analytics_manager.h"

#include <cstdio>

#include "game/services/sdk_key.h"
#include "host/field_visitor.h"
#include "host/log.h"
#include "platform/platform_sdks.h"

namespace game {
namespace {

// Event payloads and their log lines show floats in the general form with at most seven
// significant digits (45.5, 120, 0.3333333), not the shortest round-trip form of other log lines.
std::string generalText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

}  // namespace

void AnalyticsManager::describeFields(host::FieldVisitor& v) {
  v.field("analyticsKey", analyticsKey);
  v.field("iphoneID", iphoneID);
  v.field("androidID", androidID);
}

void AnalyticsManager::onCreate() { RegisterOrDestroy(); }

void AnalyticsManager::onFirstFrame() {
  // A copy that lost the registration still has its first frame before its node goes.
  if (IsRegisteredInstance()) InitializeAnalytics();
}

void AnalyticsManager::InitializeAnalytics() {
  host::Log::write("InitializeAnalytics");
  platform::AttributionAnalytics& sdk = platform::PlatformSdks::current().analytics();
  const std::string key = SdkKeyFromSceneOrEnvironment(analyticsKey, kAnalyticsKeyVariable);
  // The key that takes effect is the one passed to initialize; the same one is set beforehand.
  sdk.setDeveloperKey(key);
  sdk.setAppId(androidID);
  sdk.initialize(key, platform::AttributionAnalytics::kCallbackReceiver);
}

void AnalyticsManager::SendPurchaseEvent(const std::string& id, const std::string& currency, float revenue,
                                         std::int32_t quantity) {
  const std::string revenueText = generalText(revenue);
  const std::string quantityText = std::to_string(quantity);
  host::Log::write("SendPurchaseEvent(" + id + ", " + revenueText + ", " + currency + ", " + quantityText + ")");
  platform::PlatformSdks::current().analytics().sendEvent(
      "purchase", {{"id", id}, {"currency", currency}, {"revenue", revenueText}, {"quantity", quantityText}});
}

void AnalyticsManager::SendClearEvent(std::int32_t level, std::int32_t score, float playTime) {
  const std::string levelText = std::to_string(level);
  const std::string scoreText = std::to_string(score);
  const std::string playTimeText = generalText(playTime);
  host::Log::write("SendClearEvent(" + levelText + ", " + scoreText + ", " + playTimeText + ")");
  platform::PlatformSdks::current().analytics().sendEvent(
      "clear", {{"level", levelText}, {"score", scoreText}, {"play_time", playTimeText}});
}

}  // namespace game
