#pragma once
// Starts the attribution-analytics SDK once per run, before its first frame, and sends the game's
// two in-app events: "purchase" and "clear". One registered instance that survives scene loads; a
// second copy destroys its own node and never starts the SDK again.

#include <cstdint>
#include <string>

#include "game/singleton.h"
#include "host/component.h"

namespace game {

class AnalyticsManager : public host::Component, public Singleton<AnalyticsManager> {
 public:
  // Environment variable that supplies the developer key when the scene leaves it empty.
  static constexpr const char* kAnalyticsKeyVariable = "SUSHI_ANALYTICS_KEY";

  std::string analyticsKey;
  // An app identifier for iPhone builds; no operation reads it.
  std::string iphoneID;
  // The app identifier handed to the SDK on every platform.
  std::string androidID;

  // Logs "SendPurchaseEvent(id, revenue, currency, quantity)" (revenue before currency) and sends
  // "purchase" with id, currency, revenue and quantity, in that order.
  void SendPurchaseEvent(const std::string& id, const std::string& currency, float revenue, std::int32_t quantity);
  // Logs "SendClearEvent(level, score, playTime)" and sends "clear" with level, score, play_time.
  void SendClearEvent(std::int32_t level, std::int32_t score, float playTime);

  std::string_view typeName() const override { return "AnalyticsManager"; }
  void describeFields(host::FieldVisitor& v) override;
  void onCreate() override;
  void onFirstFrame() override;

 private:
  void InitializeAnalytics();
};

}  // namespace game
