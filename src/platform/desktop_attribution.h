#pragma once
// Desktop analytics: nothing leaves the machine. Each event becomes one JSON line in
// DATA_DIR/analytics.jsonl ({"event": ..., "payload": {...}, "time": UTC in ISO 8601}), so a
// developer can see what a phone would send. Runs without a data folder write nothing.

#include <filesystem>

#include "platform/attribution_analytics.h"

namespace platform {

class DesktopAttribution final : public AttributionAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit DesktopAttribution(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

  void setDeveloperKey(const std::string&) override {}
  void setAppId(const std::string&) override {}
  void initialize(const std::string&, const std::string&) override {}
  void sendEvent(const std::string& name, const EventPayload& payload) override;

 private:
  std::filesystem::path dataDir_;
};

}  // namespace platform
