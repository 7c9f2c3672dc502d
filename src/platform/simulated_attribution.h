#pragma once
// A stand-in analytics SDK for phone runs and tests: it remembers how it was started and every
// event it was sent, in order. Keys stay inside it: tests can only ask whether a key took effect.

#include <string>
#include <vector>

#include "platform/attribution_analytics.h"

namespace platform {

class SimulatedAttribution final : public AttributionAnalytics {
 public:
  struct SentEvent {
    std::string name;
    EventPayload payload;
  };

  void setDeveloperKey(const std::string&) override { calls_.push_back("set developer key"); }
  void setAppId(const std::string& appId) override;
  void initialize(const std::string& developerKey, const std::string& callbackReceiver) override;
  void sendEvent(const std::string& name, const EventPayload& payload) override { sent_.push_back({name, payload}); }

  // The start-up calls in the order they came ("set developer key", "set app id", "initialize").
  const std::vector<std::string>& calls() const { return calls_; }
  int initializeCount() const { return initializeCount_; }
  // Whether the key that took effect is `key`; the key itself is not handed out.
  bool startedWithKey(const std::string& key) const { return initializeCount_ > 0 && startKey_ == key; }
  const std::string& appId() const { return appId_; }
  const std::string& callbackReceiver() const { return callbackReceiver_; }
  const std::vector<SentEvent>& sentEvents() const { return sent_; }

 private:
  std::vector<std::string> calls_;
  std::string startKey_;
  std::string appId_;
  std::string callbackReceiver_;
  int initializeCount_ = 0;
  std::vector<SentEvent> sent_;
};

}  // namespace platform
