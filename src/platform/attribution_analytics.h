#pragma once
// The attribution-analytics SDK as the game uses it: started once with a key and an app
// identifier, then sent named in-app events with string payloads. Nothing is returned; the game
// examines no result.

#include <string>
#include <utility>
#include <vector>

namespace platform {

// Keys and values in the order the game built them.
using EventPayload = std::vector<std::pair<std::string, std::string>>;

class AttributionAnalytics {
 public:
  // The scene node name the SDK sends its own callbacks to; the game subscribes to none of them.
  static constexpr const char* kCallbackReceiver = "AttributionCallbacks";

  virtual ~AttributionAnalytics() = default;
  // Keys are the SDK's secrets: adapters keep them in memory and never write them out.
  virtual void setDeveloperKey(const std::string& key) = 0;
  virtual void setAppId(const std::string& appId) = 0;
  virtual void initialize(const std::string& developerKey, const std::string& callbackReceiver) = 0;
  virtual void sendEvent(const std::string& name, const EventPayload& payload) = 0;
};

}  // namespace platform
