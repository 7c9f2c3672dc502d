#include "platform/simulated_attribution.h"

namespace platform {

void SimulatedAttribution::setAppId(const std::string& appId) {
  appId_ = appId;
  calls_.push_back("set app id");
}

void SimulatedAttribution::initialize(const std::string& developerKey, const std::string& callbackReceiver) {
  calls_.push_back("initialize");
  startKey_ = developerKey;
  callbackReceiver_ = callbackReceiver;
  ++initializeCount_;
}

}  // namespace platform
